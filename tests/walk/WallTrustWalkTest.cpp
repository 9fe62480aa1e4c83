#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/ProjectCommandIds.h"
#include "app/ResourceIds.h"
#include "dialogs/DSettlementResultDlg.h"
#include "document/CTolvenhartDoc.h"
#include "model/OOstrel.h"
#include "model/OSearch.h"
#include "platform/FrameworkIds.h"
#include "reports/ReportCommand.h"
#include "view/CTolvenhartView.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringEncoder>

#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

// A wall simple enough to check by hand, opened as a project text, checked
// through Analysis > Analysis Kind (Next up to Finish), Execute, and read off
// the wall page of Analysis > Results... as the engineer reads it. No partial
// factors (the standard "No partial factors"), no water, level ground, c' = 0
// everywhere; the foundation is φ' = 30°, γ = 19 kN/m³ and the retained soil
// φ' = 30°, γ = 18 kN/m³ in both walls.
//
// The program draws every course and block with its face and back leaning
// 1 cm per metre of height toward the retained side: the back of a wall 2 m
// high ends 2 cm behind its heel. The hand computations below take that.
// Bearing capacity (no pressure given): q_ult = ½ γ B' Nγ iγ with no
// overburden beside the toe, Nγ = 2 (Nq + 1) tan φ = 22.40 for φ = 30°,
// iγ = (1 − i/φ)², i = atan(H / V).
namespace {

struct TrustCase
{
    const char* name;
    const char* project; // the project text
    int command;         // the check's item of the Analysis menu
    // What the wall page shows, computed by hand.
    double verticalForce, resistingForce, resistingMoment, slidingFs, overturningFs;
    double eccentricity, equivalentWidth, basePressure, bearingFs;
};

void PrintTo(const TrustCase& c, std::ostream* os)
{
    *os << c.name;
}

#define TRUST_SOIL(name, phi, gamma)                                                               \
    "@Soil\t" name "\r\n\t@Cohesion\t0\r\n\t@Friction\t" phi "\r\n\t@Ru\t0\r\n\t@WetDensity\t" gamma \
    "\r\n\t@DrayDensity\t" gamma "\r\n\t@Normativa\t10301 10801 10201 11001\r\n"
#define TRUST_HEAD(name)                                                                           \
    "@Project\t" name "\r\n@Normativa \t1 0 10601 10501 10701 10901 11101 11201 11001 10201 "      \
    "10801 11301 11401 11501\r\n"

// The retained soil level at 2 m from `from` on.
#define TRUST_BACKFILL(from)                                                                       \
    "@Strata\tBackfill\r\n\t@Soil\tBackfill\r\n\t@Point\t" from " 2\r\n\t@Point\t30 2\r\n"
// Two gabion courses over a foundation at 0, tilted back by `tilt` degrees, with the
// retained soil `backfill` (a stratum, or none: the program lays its own); the upper
// course `upperWidth` wide.
#define TRUST_GABION(name, tilt, backfill, upperWidth)                                             \
    TRUST_HEAD(name)                                                                               \
    TRUST_SOIL("Stone fill", "40", "20") TRUST_SOIL("Backfill", "30", "18")                        \
    TRUST_SOIL("Foundation", "30", "19")                                                           \
    "@Strata\tGround\r\n\t@Soil\tFoundation\r\n\t@Point\t-20 0\r\n\t@Point\t30 0\r\n"             \
    backfill                                                                                       \
    "@Wall\tGW1\r\n\t@Origin \t0 0\r\n\t@Tilt  \t" tilt "\r\n\t@BackFillSoil\tBackfill\r\n"        \
    "\t@CoverSoil\tBackfill\r\n\t@FoundationSoil\tFoundation\r\n\t@FillSoil\tStone fill\r\n"       \
    "\t@Gabion\r\n\t\t@Width  \t2\r\n\t\t@Height \t1\r\n\t\t@Backing  \t0\r\n"                   \
    "\t@Gabion\r\n\t\t@Width  \t" upperWidth "\r\n\t\t@Height \t1\r\n\t\t@Backing  \t0\r\n"      \
    "@NVIEWS\t1\r\n"

// Two gabion courses 2 m wide and 1 m high, no backing, no tilt, stone fill
// γ = 20 kN/m³; the wall friction is the retained soil's φ' (30°).
//   W = 20 · 2 · 2 = 80 kN/m; the courses lean 0.5 and 1.5 cm: x_W = 1.010 m.
//   Back from (2, 0) to (2.02, 2): θ = −atan(0.01) = −0.573° (the back leans
//   over the backfill). Coulomb K_A(φ 30°, δ 30°, θ −0.573°, β 0) = 0.29276;
//   P = ½ · 18 · 2² · K = 10.540 at δ + θ = 29.427° below the horizontal:
//   Ph = 9.180, Pv = 5.178 at 2/3 m above the base, x = 2.0067.
//   V = W + Pv = 85.178; R = V tan 30° = 49.178; FS sliding = R / Ph = 5.357.
//   Mr = 80 · 1.010 + 5.178 · 2.0067 = 91.191; Mo = 9.180 · 2/3 = 6.120;
//   FS overturning = 14.90. e = 1 − (Mr − Mo) / V = 0.0013; B' = 1.9975;
//   p = V / B' = 42.64. i = atan(9.180 / 85.178) = 6.15°: q_ult = 268.6,
//   FS bearing = 6.30.
const char* const kGabionWall = TRUST_GABION("Gabion wall by hand", "0", TRUST_BACKFILL("2"), "2");

// A reinforced block 4 m wide and 4 m high, fill γ = 20 kN/m³ (its one
// reinforcement layer plays no part in the external checks); the back of a
// reinforced block takes no wall friction. The program places the block with
// its faces leaning 1 %: the back runs from (4, 0) to (4.04, 4), leaning over
// the backfill, θ = −atan(0.01) = −0.573°, and the thrust is Coulomb's on it.
//   W = 20 · 4 · 4 = 320 kN/m at x_W = 2 + 0.02 = 2.02 m.
//   K_A(φ 30°, δ 0, θ −0.573°, β 0) = cos² 30.573° / (cos² θ cos θ
//   (1 + 0.5 / cos θ)²) = 0.74129 / (0.99990 · 0.99995 · 2.25007) = 0.32950;
//   P = ½ · 18 · 4² · K = 47.448, 0.573° above the horizontal: Ph = 47.446
//   at 4/3 m, Pv = −0.474 (upward) at x = 4.0133.
//   V = 319.526; R = V tan 30° = 184.478; FS sliding = 3.888.
//   Mr = 320 · 2.02 − 0.474 · 4.0133 = 644.50; Mo = 47.446 · 4/3 = 63.26;
//   FS overturning = 10.19. e = 2 − (644.50 − 63.26) / 319.526 = 0.181;
//   B' = 3.638; p = 87.83. i = atan(47.446 / 319.526) = 8.45°:
//   q_ult = ½ · 19 · 3.638 · 22.40 · (1 − 8.45/30)² = 399.6, FS bearing = 4.550.
//   (The back taken upright as the option line writes it: P = 48, FS sliding
//   3.849, overturning 10.10, bearing 4.513.)
const char* const kBlockWall =
    TRUST_HEAD("Block wall by hand")
    TRUST_SOIL("Reinforced fill", "34", "20") TRUST_SOIL("Retained", "30", "18")
    TRUST_SOIL("Foundation", "30", "19")
    "@Strata\tGround\r\n\t@Soil\tFoundation\r\n\t@Point\t-20 0\r\n\t@Point\t40 0\r\n"
    "@Strata\tRetained\r\n\t@Soil\tRetained\r\n\t@Point\t4 4\r\n\t@Point\t40 4\r\n"
    "@Block\tB1\r\n\t@Origin \t0 0\r\n\t@Width  \t4\r\n\t@Height \t4\r\n"
    "\t@EmbankmentSoil\tReinforced fill\r\n\t@BackFillSoil\tRetained\r\n\t@CoverSoil\tRetained\r\n"
    "\t@FoundationSoil\tFoundation\r\n"
    "\t\t@Producer\tAcme Geo\r\n\t\t@Family  \tGrid\r\n\t\t@Model   \tG 55\r\n\t\t@ID_Rinfo\t12\r\n"
    "\t\t@Length\t4\r\n\t\t@Pitch\t0.5\r\n"
    "@NVIEWS\t1\r\n";

const TrustCase kTrustCases[] = {
    {"GabionWall", kGabionWall, CommandId::GabionWallCheck, 85.178, 49.178, 91.191, 5.357, 14.90,
     0.0013, 1.9975, 42.64, 6.30},
    {"BlockWall", kBlockWall, CommandId::BlockWallCheck, 319.526, 184.478, 644.50, 3.888, 10.19,
     0.181, 3.638, 87.83, 4.550},
};

// Two gabion courses, the upper one 1 m wide standing at the front of the
// lower one (2 m wide): the retained soil fills the step behind the upper
// course, in front of the back line drawn from the lower course's back top
// corner (2.01, 1) to the upper course's (1.02, 2). The soil on the step in
// front of the back chord is left out of sliding and overturning but bears on
// the base, whatever gives the bearing capacity (the program from the
// foundation soil, a pressure given, or the methods of Brinch Hansen, Vesic and
// Meyerhof); the soil behind the chord is the wedge's, its weight in the thrust.
//   Courses: 40 kN at x 1.005 and 20 kN at x 0.515.
//   Back chord from the heel (2, 0) to (1.02, 2): θ = atan(0.98 / 2) = 26.10°
//   (the backfill rests on it). Coulomb K_A(φ 30°, δ 30°, θ 26.10°, β 0) =
//   0.5943; P = ½ · 18 · 2² · K = 21.39 at 56.10° below the horizontal:
//   Ph = 11.93, Pv = 17.76 at 2/3 m above the base, x = 1.673.
//   The soil on the step in front of the chord (x = 2 − 0.49 y, 1.51 at the
//   step): the triangle (1.01, 1), (1.51, 1), (1.02, 2) of 0.25 m², 4.5 kN at
//   x 1.18.
//   On the base: N = 40 + 20 + 4.5 + 17.76 = 82.26 kN/m;
//   Mr = 40.2 + 10.3 + 5.31 + 29.72 = 85.53, Mo = 11.93 · 2/3 = 7.95;
//   e = 1 − (Mr − Mo) / N = 0.057, B' = 1.886, p = N / B' = 43.61 kPa.
//   With 200 kPa given: FS bearing = 200 / 43.61 = 4.586.
//   (The whole 0.5 m² triangle in front of the back line on the base, 9 kN of
//   it also in the wedge, gave N = 86.76 and p = 44.60.)
const char* const kSteppedGabionWall =
    TRUST_GABION("Stepped gabion wall by hand", "0", TRUST_BACKFILL("1.02"), "1");

// The first gabion wall tilted back 6°: its courses turned about the toe, so that
// the base falls toward the heel. No retained stratum: the program lays the
// retained soil level with the top of the back, over the foundation soil at 0.
// Bearing capacity by Brinch Hansen: the wall page shows the equivalent width
// along the base and the base pressure V over that width in plan, B' cos 6°.
//   c = cos 6° = 0.994522, s = sin 6° = 0.104528. The tilt leans face and back
//   10.5 cm a metre, more than the least batter of 1 cm, so the body is the
//   2 m square turned (corners to 0.1 mm): toe (0, 0), heel (2c, −2s) =
//   (1.9890, −0.2091), back top (2c + 2s, 2c − 2s) = (2.1981, 1.7800), face top
//   (0.2091, 1.9890); the retained soil is level at 1.78. The deck puts the
//   base 1 mm lower: toe (0, −0.001), heel (1.9890, −0.2101).
//   W = 20 · 4 = 80 kN/m at x = c + s = 1.0991; the millimetre of foundation
//   soil under the base, 19 · 0.001 · 1.989 = 0.038 kN/m at x = 0.995.
//   Back chord from (1.9890, −0.2101) to (2.1981, 1.7800): θ = −atan(0.2091 /
//   1.9901) = −5.998° (the back leans over the backfill). Coulomb K_A(φ 30°,
//   δ 30°, θ −5.998°, β 0) = 0.25352, for the foundation soil behind the back
//   below 0 too (φ' 30° as well).
//   σv behind the back: 18 (1.78 − z) above 0, 32.04 − 19 z below.
//   ∫σv dz from −0.2101 to 1.78 = 28.516 + 6.732 + 0.419 = 35.667;
//   ∫σv z dz = 16.919 − 0.707 − 0.059 = 16.153: the thrust acts at
//   z = 16.153 / 35.667 = 0.4529, on the back at x = 1.9890 + 0.6630 · 0.10507
//   = 2.0587. P = 0.25352 · 35.667 = 9.0423 at δ + θ = 24.00° below the
//   horizontal: Ph = 8.2605, Pv = 3.6781.
//   V = 80 + 0.038 + 3.678 = 83.716 kN/m.
//   Mr = 80 · 1.0991 + 0.038 · 0.995 + 3.678 · 2.0587 = 95.534;
//   Mo = 8.2605 · (0.4529 + 0.001) = 3.749.
//   The base, 2 m falling at 6° toward the heel: N = V c + Ph s = 84.121; the
//   resultant meets it (Mr − Mo) / N = 1.0911 from the toe: e = 0.0911 behind
//   the middle, B' = 2 − 2 · 0.0911 = 1.8177 along the base, 1.8078 in plan;
//   p = 83.716 / 1.8078 = 46.31 kPa. (A record giving the width along the base
//   for the one in plan shows B' / c = 1.8277 and p = 46.06: 0.55 % off.)
const char* const kTiltedGabionWall = TRUST_GABION("Tilted gabion wall by hand", "6", "", "2");

// The block above standing on an elastic clay (E 10000 kPa, ν 0.3) that is
// also its fill and retained soil: the program fills the ground behind the
// block up to its top, so 4 m of soil at 20 kN/m³ load the original ground
// from the face (x = 0) to the end of the section (x = 50).
const char* const kBlockOnClay =
    TRUST_HEAD("Block on clay by hand")
    "@Soil\tClay\r\n\t@Cohesion\t0\r\n\t@Friction\t30\r\n\t@Ru\t0\r\n\t@WetDensity\t20\r\n"
    "\t@DrayDensity\t20\r\n\t@Normativa\t10301 10801 10201 11001\r\n"
    "\t@ElasticModulus    \t10000\r\n\t@PoissonCoefficient\t0.3\r\n"
    "@Strata\tGround\r\n\t@Soil\tClay\r\n\t@Point\t-50 0\r\n\t@Point\t50 0\r\n"
    "@Block\tB1\r\n\t@Origin \t0 0\r\n\t@Width  \t4\r\n\t@Height \t4\r\n"
    "\t@EmbankmentSoil\tClay\r\n\t@BackFillSoil\tClay\r\n\t@CoverSoil\tClay\r\n"
    "\t@FoundationSoil\tClay\r\n"
    "\t\t@Producer\tAcme Geo\r\n\t\t@Family  \tGrid\r\n\t\t@Model   \tG 55\r\n\t\t@ID_Rinfo\t12\r\n"
    "\t\t@Length\t4\r\n\t\t@Pitch\t0.5\r\n"
    "@NVIEWS\t1\r\n";

#undef TRUST_GABION
#undef TRUST_BACKFILL
#undef TRUST_SOIL
#undef TRUST_HEAD

// The project text as the program writes one (UTF-16 with its byte-order mark).
QString writeTrustProject(const QString& folder, const char* text)
{
    const QString path = folder + QStringLiteral("/by-hand.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    file.write(utf16(QString::fromUtf8(text)));
    return path;
}

// The number a result window shows in its box `id`; 0 where there is none.
double shownNumber(Modal& window, int id)
{
    auto* box = qobject_cast<QLineEdit*>(window.control(id));
    return box ? box->text().toDouble() : 0.0;
}

// The wall page's boxes of Analysis > Results... by control id (another page has
// a box 1158 too): the page is the one that holds the sliding factor.
void readWallPage(ProgramWalk& walk, std::map<int, double>& shown)
{
    walk.answer([&](Modal& results) {
        QWidget* sliding = results.control(1154);
        QWidget* page = sliding ? sliding->parentWidget() : nullptr;
        ASSERT_NE(page, nullptr);
        for (int id : {1201, 1153, 1155, 1154, 1158, 1198, 1197, 1160, 1161})
            if (auto* box = page->findChild<QLineEdit*>(QStringLiteral("id%1").arg(id)))
                shown[id] = box->text().toDouble();
        results.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(CommandId::Results));
    ASSERT_TRUE(walk.allAnswered());
}

// The program integrates the body over strips and the thrust over levels:
// within half a per cent of the hand's closed forms, unless told closer.
void expectShown(const std::map<int, double>& shown, int id, double expected, const char* what,
                 double share = 0.005)
{
    const auto box = shown.find(id);
    ASSERT_NE(box, shown.end()) << what << " is not shown";
    EXPECT_NEAR(box->second, expected, share * expected) << what;
}

class WallTrustWalk : public ::testing::TestWithParam<TrustCase>
{
};

TEST_P(WallTrustWalk, TheWallPageShowsTheHandComputedChecks)
{
    const TrustCase& c = GetParam();
    ProgramWalk walk;
    const QString project = writeTrustProject(walk.folder(), c.project);
    ASSERT_FALSE(project.isEmpty());
    ASSERT_TRUE(walk.start({project}));
    walk.answer([](Modal& options) { options.nextToFinish(); });
    ASSERT_TRUE(walk.command(c.command));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.view()->HoldsResults());

    std::map<int, double> shown;
    ASSERT_NO_FATAL_FAILURE(readWallPage(walk, shown));
    expectShown(shown, 1201, c.verticalForce, "vertical force");
    expectShown(shown, 1153, c.resistingForce, "resisting force");
    expectShown(shown, 1155, c.resistingMoment, "resisting moment");
    expectShown(shown, 1154, c.slidingFs, "sliding factor");
    expectShown(shown, 1158, c.overturningFs, "overturning factor");
    EXPECT_NEAR(shown[1198], c.eccentricity, 0.002) << "eccentricity";
    expectShown(shown, 1197, c.equivalentWidth, "equivalent base width");
    expectShown(shown, 1160, c.basePressure, "base pressure");
    expectShown(shown, 1161, c.bearingFs, "bearing factor");
}

INSTANTIATE_TEST_SUITE_P(ByHand, WallTrustWalk, ::testing::ValuesIn(kTrustCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BearingCase
{
    const char* name;
    const char* given; // the pressure typed on the check's page; null for none
    int method;        // the entry of the bearing-capacity list, 0 the first
};

void PrintTo(const BearingCase& c, std::ostream* os)
{
    *os << c.name;
}

const BearingCase kBearingCases[] = {
    {"FromTheFoundationSoil", nullptr, 0}, {"Given", "200", 0}, {"BrinchHansen", nullptr, 1},
    {"Vesic", nullptr, 2},                 {"Meyerhof", nullptr, 3},
};

// Opens the project text, checks its gabion wall through Analysis > Gabion Wall >
// Wall Check with the bearing capacity of `c` (Next up to the bearing page, then to
// Finish) and executes the check.
void checkGabionWall(ProgramWalk& walk, const char* text, const BearingCase& c)
{
    const QString project = writeTrustProject(walk.folder(), text);
    ASSERT_FALSE(project.isEmpty());
    ASSERT_TRUE(walk.start({project}));
    walk.answer([&c](Modal& options) {
        for (int page = 0; page < 10 && !options.control(1137); ++page)
            options.click(options.child(QStringLiteral("next")));
        ASSERT_NE(options.control(1137), nullptr) << "no bearing page";
        if (c.method > 0)
            options.pick(1137, c.method);
        if (c.given)
            options.fill(shown(options, 1136), QString::fromLatin1(c.given));
        options.nextToFinish();
    });
    ASSERT_TRUE(walk.command(CommandId::GabionWallCheck));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.view()->HoldsResults());
    EXPECT_EQ(walk.view()->search().BearingMethod, c.method);
}

class SteppedWallBearingWalk : public ::testing::TestWithParam<BearingCase>
{
};

TEST_P(SteppedWallBearingWalk, TheBaseCarriesTheSoilOnTheStep)
{
    const BearingCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_NO_FATAL_FAILURE(checkGabionWall(walk, kSteppedGabionWall, c));

    double vertical = 0, pressure = 0, bearingFs = 0;
    walk.answer([&](Modal& results) {
        vertical = shownNumber(results, 1201);
        pressure = shownNumber(results, 1160);
        bearingFs = shownNumber(results, 1161);
        results.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(CommandId::Results));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_NEAR(vertical, 82.26, 0.005 * 82.26) << "the vertical force on the base";
    EXPECT_NEAR(pressure, 43.61, 0.005 * 43.61) << "the base pressure";
    if (c.given) {
        EXPECT_NEAR(bearingFs, 200.0 / 43.61, 0.005 * 200.0 / 43.61);
    }
}

INSTANTIATE_TEST_SUITE_P(ByHand, SteppedWallBearingWalk, ::testing::ValuesIn(kBearingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tilted wall by hand (kTiltedGabionWall): the width along its base, the
// eccentricity, the vertical force and the pressure over the width in plan.
TEST(TiltedGabionWallWalk, TheWallPageShowsTheBaseAlongTheTiltAndThePressureInPlan)
{
    ProgramWalk walk;
    ASSERT_NO_FATAL_FAILURE(checkGabionWall(walk, kTiltedGabionWall, {"BrinchHansen", nullptr, 1}));
    std::map<int, double> shown;
    ASSERT_NO_FATAL_FAILURE(readWallPage(walk, shown));
    expectShown(shown, 1201, 83.716, "vertical force");
    expectShown(shown, 1155, 95.534, "resisting moment");
    EXPECT_NEAR(shown[1198], 0.0911, 0.002) << "eccentricity";
    // The width and the pressure within a thousandth: a width taken along the
    // base twice over is 1 / cos 6 = 0.55 % off.
    expectShown(shown, 1197, 1.8177, "equivalent base width along the base", 0.001);
    expectShown(shown, 1160, 46.31, "base pressure over the width in plan", 0.001);
}

// The Ostrel sample's check (the reinforced-wall workbook in LibreOffice), by
// hand. Wall 6 m high, its lowest layers 4 m long (the base L); reinforced
// fill γ 19 to 20 kN/m³, retained soil φ' 30° and γ 18 kN/m³, foundation
// φ' 30°; the standard EN 1997-1 Design Approach 2 (A1 + M1 + R2). Static
// case 1, the weights at their least factor (1.0), the thrust at its greatest
// (1.35):
//   V = 19 · 6 · 4 = 456 kN/m at L/2 = 2 m; Ka = 1/3, H = 1.35 · ½ · 18 · 6² / 3
//   = 145.8 kN/m at 2 m.
//   Sliding: V tan 30° / γR;h (1.1) / H = 239.34 / 145.8 = 1.642.
//   Overturning: (456 · 2) / (145.8 · 2) = 3.128.
// Case 2 (weights at 1.35 as well) gives larger factors, so the view shows case 1's.
const double kOstrelSliding =
    456.0 * std::tan(30.0 * M_PI / 180.0) / 1.1 / (1.35 * 0.5 * 18 * 36 / 3);
const double kOstrelOverturning = 912.0 / 291.6;

TEST(OstrelTrustWalk, TheSampleShowsTheHandComputedFactors)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    ProgramWalk walk;
    const CurrentFolder folder(walk.folder());
    ASSERT_NO_FATAL_FAILURE(checkTheOstrelSample(walk));
    EXPECT_NEAR(walk.view()->search().SlidingFs, kOstrelSliding, 0.001);
    EXPECT_NEAR(walk.view()->search().OverturningFs, kOstrelOverturning, 0.001);
}

// A new Ostrel wall as the sample's, from the wizard: 6 m high, 0.6 m
// embedded, level ground, reinforcement 4 m long; structural fill φ' 36° and
// 19 to 20 kN/m³, retained soil φ' 30° and 18 kN/m³, foundation φ' 30°.
// Checked, reported, saved and opened again. The hand's factors are those of
// the sample (above).
TEST(OstrelTrustWalk, TheWizardsWallChecksSavesAndOpensWithTheHandsFactors)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    ProgramWalk walk;
    const CurrentFolder folder(walk.folder());
    const auto next = [](Modal& w) { w.click(w.child(QStringLiteral("next"))); };
    const auto type = [](int id, const char* text) {
        return [id, text](Modal& w) { w.fill(shown(w, id), QString::fromLatin1(text)); };
    };
    const auto press = [](int id) { return [id](Modal& w) { w.click(shown(w, id)); }; };
    walk.answer([](Modal& start) { start.click(ControlId::StartOstrel); });
    walk.answer({type(1016, "r1"), next, type(1069, "6"), type(1070, "0.6"), type(1071, "0"),
                 type(1073, "0"), type(1072, "0"), type(1075, "0"), type(1076, "0"),
                 type(1077, "0"), type(1078, "0"), next, press(1253), press(1255), press(1228),
                 next,
                 [](Modal& w) {
                     EXPECT_TRUE(activate(w)) << "the wizard does not take the keys";
                     w.fill(shown(w, 1274), QStringLiteral("4"));
                 },
                 [](Modal& w) { w.click(w.child(QStringLiteral("finish"))); }});
    const auto soil = [](const char* name, const char* friction, const char* weight,
                         const char* second) {
        return [=](Modal& d) {
            d.fill(1016, QString::fromLatin1(name));
            d.fill(1021, QString::fromLatin1(friction));
            if (second) {
                d.fill(1264, QString::fromLatin1(weight));
                d.fill(1265, QString::fromLatin1(second));
            } else {
                d.fill(1024, QString::fromLatin1(weight));
            }
            d.click(FrameworkControl::Ok);
        };
    };
    walk.answer(soil("fill", "36", "19", "20"));
    walk.answer(soil("retained", "30", "18", nullptr));
    walk.answer(soil("foundation", "30", "19", nullptr));
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_NE(walk.document(), nullptr);
    ASSERT_EQ(walk.document()->m_OstrelWalls.size(), 1u);
    // Every layer between the wall's base and its top.
    const auto layersWithin = [](const OOstrel& wall) {
        for (const auto& layer : wall.Layers)
            if (layer->Elevation <= wall.CornersA[0].y() || layer->Elevation >= wall.CornersA[3].y())
                return false;
        return !wall.Layers.empty();
    };
    const OOstrel& wall = *walk.document()->m_OstrelWalls.front();
    EXPECT_TRUE(layersWithin(wall));
    const size_t layers = wall.Layers.size();

    ASSERT_NO_FATAL_FAILURE(checkTheOstrelWall(walk));
    EXPECT_NEAR(walk.view()->search().SlidingFs, kOstrelSliding, 0.001);
    EXPECT_NEAR(walk.view()->search().OverturningFs, kOstrelOverturning, 0.001);

    const QString report = ReportCommand::ReportPath(*walk.document(), QStringLiteral("odt"));
    ASSERT_TRUE(walk.command(CommandId::Report));
    EXPECT_TRUE(QFileInfo(report).isFile()) << report.toStdString();
    ASSERT_NO_FATAL_FAILURE(saveCloseAndOpen(walk, walk.folder() + QStringLiteral("/quay.grx")));
    ASSERT_NE(walk.view(), nullptr);
    ASSERT_TRUE(walk.view()->HoldsResults());
    EXPECT_NEAR(walk.view()->search().SlidingFs, kOstrelSliding, 0.001);
    EXPECT_NEAR(walk.view()->search().OverturningFs, kOstrelOverturning, 0.001);
    ASSERT_EQ(walk.document()->m_OstrelWalls.size(), 1u);
    EXPECT_EQ(walk.document()->m_OstrelWalls.front()->Layers.size(), layers);
    EXPECT_TRUE(layersWithin(*walk.document()->m_OstrelWalls.front()));
}

// Settlement of the block on clay, by hand: the elastic strip-load solution
// Δσ(x, z) = q/π [(θ2 − θ1) + sin θ2 cos θ2 − sin θ1 cos θ1], θi = atan((xi − x) / z),
// q = 80 kPa from x1 = 0 to x2 = 50, over the constrained modulus
// M = E (1 − ν) / ((1 + ν)(1 − 2ν)) = 13 461.5 kPa, summed over 0.1 m sublayers
// down to where the increase under the middle of the load (x = 25) falls below
// a tenth of the soil's own stress 20 z: 30.1 m (Δσ(25, 30.05) = 60.4 kPa
// against 60.1, Δσ(25, 30.15) = 60.2 against 60.3).
TEST(SettlementTrustWalk, TheResultShowsTheHandComputedSettlement)
{
    const double M = 10000.0 * 0.7 / (1.3 * 0.4);
    const auto increase = [](double x, double z) {
        const double t1 = std::atan((0.0 - x) / z), t2 = std::atan((50.0 - x) / z);
        return 80.0 / M_PI *
               ((t2 - t1) + std::sin(t2) * std::cos(t2) - std::sin(t1) * std::cos(t1));
    };
    for (const char* abscissa : {"0", "2"}) {
        SCOPED_TRACE(abscissa);
        double expected = 0.0;
        for (int k = 0; k < 301; ++k)
            expected += increase(QByteArray(abscissa).toDouble(), (k + 0.5) * 0.1) / M * 0.1;
        ProgramWalk walk;
        const QString project = writeTrustProject(walk.folder(), kBlockOnClay);
        ASSERT_FALSE(project.isEmpty());
        ASSERT_TRUE(walk.start({project}));
        walk.answer({[](Modal& w) { w.click(w.child(QStringLiteral("next"))); },
                     [abscissa](Modal& w) { w.fill(shown(w, 1072), QString::fromLatin1(abscissa)); },
                     [](Modal& w) { w.click(w.child(QStringLiteral("finish"))); }});
        ASSERT_TRUE(walk.command(CommandId::Settlement));
        ASSERT_TRUE(walk.allAnswered());
        ASSERT_TRUE(walk.command(CommandId::Execute));
        ASSERT_TRUE(walk.view()->HoldsResults());
        double settlement = 0, depth = 0;
        walk.answer([&](Modal& result) {
            settlement = shownNumber(result, DSettlementResultDlg::kValue);
            depth = shownNumber(result, DSettlementResultDlg::kDepth);
            result.key(Qt::Key_Escape);
        });
        ASSERT_TRUE(walk.command(CommandId::Results));
        ASSERT_TRUE(walk.allAnswered());
        EXPECT_NEAR(settlement, expected, 0.005 * expected);
        EXPECT_NEAR(depth, 30.1, 1e-6);
    }
}

} // namespace
