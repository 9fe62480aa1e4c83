// Wall projects opened from their texts (tests/data/document/walls), their section built as
// the program builds it and their analysis run by Execute with the calculation program: the
// soil retained at each level behind a gabion wall, a course or a block standing out in front
// of the one below, the back of a battered block under a narrower one and a surcharge on a
// block's top. The expected values are hand computations written out beside each case.

#include "document/checks/PreRunChecks.h"
#include "document/run/AnalysisExecution.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/OPressure.h"
#include "model/OWater.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "tests/support/CoulombHand.h"
#include "tests/support/DeckFixture.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/SampleSections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using SP = SearchParameters;

constexpr double kSurroundingsRad = 3.14159265358979323846 / 180.0;

class WallSurroundings : public DeckFixture
{
protected:
    WallSurroundings() { services.solverPath = QStringLiteral(SOLVER_PROGRAM); }
    void SetUp() override { ASSERT_TRUE(pack.ok()); }

    const InstalledEnglishPack pack;

    // The project text opened and its section built; without its design standard, so that
    // the soils' values are the characteristic ones the hand computations take.
    std::unique_ptr<CTolvenhartDoc> Open(const char* name)
    {
        auto doc = Load((std::string("walls/") + name).c_str());
        doc->m_nStandardId = 0;
        Rebuild(*doc);
        return doc;
    }

    // An analysis of the kind on the wall of that name (a gabion wall's course counted from
    // 1 at the base: the check of the courses above it), its bearing computed.
    static void Analysis(OSearch& a, qint32 kind, const char* wall, qint32 course = 0)
    {
        a.Params.Kind = kind;
        a.GabionWallName = a.BlockWallName = QString::fromLatin1(wall);
        a.Params.GabionCourse = course;
        a.Params.SurfacesPerStart = 20;
        a.Params.SegmentLength = 0.5f;
        a.BearingMethod = 2;
        if (kind == SP::KindGlobalStability)
            Window(a, -6, -2, 4, 12);
    }

    // The 4 m by 5 m block of block-load-on-top.txt with a 30 kPa strip from 1.05 to 2.55 m on
    // its top.
    std::unique_ptr<CTolvenhartDoc> OpenBlockWithAStripOnItsTop()
    {
        auto doc = Open("block-load-on-top.txt");
        auto strip = std::make_unique<OPressure>();
        strip->Name = QStringLiteral("Strip");
        strip->FromX = Fx(1.05);
        strip->ToX = Fx(2.55);
        strip->Intensity = 30.0f;
        doc->m_Pressures.push_back(std::move(strip));
        Rebuild(*doc);
        return doc;
    }

    // A water line at one level across the whole section, the section built again.
    void AddWaterAt(CTolvenhartDoc& doc, double level)
    {
        auto water = std::make_unique<OWater>();
        water->Points.push_back(std::make_unique<OPoint>(Fx(-20), Fx(level)));
        water->Points.push_back(std::make_unique<OPoint>(Fx(40), Fx(level)));
        doc.m_WaterLines.push_back(std::move(water));
        Rebuild(doc);
    }

    // Execute as the view runs it (with the water lines where the view shows them); what the
    // user was told.
    bool Execute(CTolvenhartDoc& doc, OSearch& a, int water = 0)
    {
        prompter.clear();
        return AnalysisExecution(doc, a, water).Execute();
    }

    // The block sliding check of B1 on the foundation's strength (phi 28, c 5 kPa over the
    // base `width` m wide): its plane at the back of the block (the last surface the run
    // printed) is the wall check's back, pushed by the thrust by hand. Its factor is held to
    // the one by hand, (V tan 28 + 5 B) / D with V and D by hand, and to the wall check's: a
    // back read otherwise (the deck's back line, the back's top read 1 mm below it) moves the
    // factor by 0.007 % and more; the weight summed in strips is within 0.001 % of the body's
    // by hand.
    void ExpectTheBackPlaneGivesTheWallsFactor(CTolvenhartDoc& doc, const OSearch& wall,
                                               double vertical, double driving, double width,
                                               int water = 0)
    {
        const double hand = (vertical * std::tan(28.0 * kSurroundingsRad) + 5.0 * width) / driving;
        OSearch sliding;
        Analysis(sliding, SP::KindBlockWallSliding, "B1");
        const OSoil* foundation = doc.FindSoil(QStringLiteral("Foundation"));
        sliding.Params.BaseFrictionAngle = foundation->Friction;
        sliding.Params.BaseAdhesion = foundation->Cohesion;
        ASSERT_TRUE(Execute(doc, sliding, water)) << testing::PrintToString(Told());
        ASSERT_FALSE(sliding.Curves.empty());
        const auto last =
            std::max_element(sliding.Curves.begin(), sliding.Curves.end(),
                             [](const auto& a, const auto& b) { return a->Id < b->Id; });
        EXPECT_NEAR(wall.WallResult2, vertical, 0.00001 * vertical) << "the wall check's V";
        EXPECT_NEAR((*last)->Fs[0], hand, 0.00002 * hand)
            << "the plane at the back of the block, by hand";
        EXPECT_NEAR((*last)->Fs[0], wall.SlidingFs, 0.00001 * wall.SlidingFs)
            << "the plane at the back of the block, as the wall check";
    }

    std::vector<std::string> Told() const
    {
        std::vector<std::string> told;
        for (const auto& call : prompter.calls())
            told.push_back(call.text.toStdString());
        return told;
    }
};

} // namespace

// Four gabion courses 1 m high, 3.0, 2.5, 2.0 and 1.5 m wide, flush at the face, upright (the
// program leans upright courses 1 %: each stands 1 cm behind the one below at its foot); a
// backfill of phi 36 (18 kN/m3) from the top course's back (1.54, 4) above a lower backfill of
// phi 26 (19 kN/m3) whose line starts at course 2's top back corner (2.52, 2); the fill's
// friction given by the analysis, delta 36 (at most the soil's phi). Above course 1 the back
// is the chord from course 2's heel (2.51, 1) to the top course's corner (1.54, 4): it leans
// toward the face, theta = atan(0.97 / 3) = 17.918 deg. The stress is taken behind the
// courses (column at 3.06): down from the ground at 4, 18 (4 - z) above y = 2 and
// 36 + 19 (2 - z) below it. By hand, per metre of height:
//   phi 36, 2 < z < 4: K = Coulomb (36, 36, 17.918, 0) = 0.42421, the integral of the
//     stress 18 x 2^2 / 2 = 36, its horizontal part at 36 + 17.918 deg;
//   phi 26, 1 < z < 2: K = Coulomb (26, 26, 17.918, 0) = 0.51407, the integral
//     36 + 19 / 2 = 45.5, at 26 + 17.918 deg;
//   D = 36 x 0.42421 x cos 53.918 + 45.5 x 0.51407 x cos 43.918 = 8.991 + 16.852 = 25.843.
// (K of phi 36 over the lower band too, as the sliver behind course 2's leaning back holds
// the upper soil, gave 23.63 kN/m: 9 % low, on the unsafe side.)
TEST_F(WallSurroundings, EachLevelIsPushedByTheSoilLyingThereBehindTheWall)
{
    const double theta = std::atan(0.97 / 3.0) / kSurroundingsRad;
    const double k36 = CoulombActiveK(36.0, 36.0, theta, 0.0);
    const double k26 = CoulombActiveK(26.0, 26.0, theta, 0.0);
    EXPECT_NEAR(k36, 0.42421, 5e-5);
    EXPECT_NEAR(k26, 0.51407, 5e-5);
    const double hand = 36.0 * k36 * std::cos((36.0 + theta) * kSurroundingsRad) +
                        45.5 * k26 * std::cos((26.0 + theta) * kSurroundingsRad);
    EXPECT_NEAR(hand, 25.843, 0.001);
    auto doc = Open("gabion-layered-backfill-stronger-above.txt");
    OSearch a;
    Analysis(a, SP::KindGabionInternal, "GW1", 1);
    ASSERT_TRUE(Execute(*doc, a)) << testing::PrintToString(Told());
    EXPECT_NEAR(a.DrivingForce, hand, 0.003 * hand) << "the driving force above course 1";
}

// A gabion wall whose third course stands out in front of the second: courses 2.5 m (set
// back 0), 1.0 m (set back 0.75) and 1.6 m (set back 0.45) wide, 1 m high, upright (each
// leaning 1 cm): course 2's face tops at 0.75 + 0.01 + 0.01 = 0.77, course 3's foot stands at
// 0.45 + 0.02 = 0.47, 0.300 m in front of it. Three blocks 5 x 2, 4 x 2 and 3 x 2 m, the
// middle one set 0.3 m forward of the face of the one below, the top one set back 1 m (the
// section would fill the air under the middle block's overhang with a ramp of the lower
// block's fill in front of the toe, which the bearing check took as 2 m of overburden: q_ult
// 1198 kPa where about 344). The section built for such a wall is not the wall (for the
// gabions its ground profile breaks there: "The ground profile is broken between x = 0.0100
// and x = 0.4700 ...", which names no wall), so Execute of every kind says so by name before
// anything else, under the name of the analysis, the overhang with its unit (in feet
// 0.3 / 0.3048 = 0.984), and nothing runs.
struct StandingOutCase
{
    const char* file;
    const char* wall;
    qint32 kind;
    qint32 course;
    UnitSystem units;
    const char* caption;
    const char* sentence; // the message's first one
};

void PrintTo(const StandingOutCase& c, std::ostream* os)
{
    *os << c.file << " kind " << c.kind << " course " << c.course << " units " << c.units;
}

constexpr const char* kGabions = "gabion-course-standing-out.txt";
constexpr const char* kBlocks = "block-set-forward.txt";
constexpr const char* kCourse3 = "Course 3 of the gabion wall GW1 stands out 0.300 m in front of "
                                 "the face of course 2 below it.";
constexpr const char* kBlockB2 = "Block B2 stands out 0.300 m in front of the face of block B1 "
                                 "below it.";

const StandingOutCase kStandingOut[] = {
    {kGabions, "GW1", SP::KindGabionWallCheck, 0, kUnitsSI, "Wall check", kCourse3},
    {kGabions, "GW1", SP::KindGabionInternal, 1, kUnitsSI, "Wall stability", kCourse3},
    {kGabions, "GW1", SP::KindGabionInternal, 2, kUnitsSI, "Wall stability", kCourse3},
    {kGabions, "GW1", SP::KindGabionInternal, 3, kUnitsSI, "Wall stability", kCourse3},
    {kGabions, "GW1", SP::KindGabionMesh, 1, kUnitsSI, "Gabion mesh strength", kCourse3},
    {kGabions, "GW1", SP::KindGlobalStability, 0, kUnitsSI, "Global stability", kCourse3},
    {kGabions, "GW1", SP::KindGlobalStability, 0, kUnitsImperial, "Global stability",
     "Course 3 of the gabion wall GW1 stands out 0.984 ft in front of the face of course 2 "
     "below it."},
    {kBlocks, "B1", SP::KindBlockWallCheck, 0, kUnitsSI, "Wall check", kBlockB2},
    {kBlocks, "B1", SP::KindBlockWallSliding, 0, kUnitsSI, "Block sliding", kBlockB2},
    {kBlocks, "B1", SP::KindGlobalStability, 0, kUnitsTonne, "Global stability", kBlockB2},
    {kBlocks, "B1", SP::KindBlockWallSliding, 0, kUnitsImperial, "Block sliding",
     "Block B2 stands out 0.984 ft in front of the face of block B1 below it."},
};

class WallStandingOut : public WallSurroundings,
                        public ::testing::WithParamInterface<StandingOutCase>
{
};

TEST_P(WallStandingOut, IsRefusedByNameUnderTheAnalysisWithTheOverhangsUnit)
{
    const StandingOutCase& c = GetParam();
    auto doc = Open(c.file);
    doc->m_nUnitSystem = c.units;
    OSearch a;
    Analysis(a, c.kind, c.wall, c.course);
    EXPECT_FALSE(Execute(*doc, a));
    ASSERT_EQ(prompter.calls().size(), 1u) << testing::PrintToString(Told());
    const auto& call = prompter.calls()[0];
    EXPECT_EQ(call.caption.toStdString(), c.caption);
    EXPECT_TRUE(call.text.startsWith(QString::fromLatin1(c.sentence))) << call.text.toStdString();
    EXPECT_EQ(call.icon, Prompter::Icon::Error);
    EXPECT_EQ(a.HasResults, 0);
}

INSTANTIATE_TEST_SUITE_P(Walls, WallStandingOut, ::testing::ValuesIn(kStandingOut));

// A lower block 5 m wide and 3 m high battered 10 deg, an upper block 3 m by 3 m flush on it
// (battered alike), the block fill 18 kN/m3 (19 wet), the retained soil (18 kN/m3, 19 wet,
// phi 30) level with the top at 6 m, the foundation 19 kN/m3 (20 wet). Coordinates are written
// to 0.1 mm: the lower block's back top corner 3 tan 10 = 0.52898 behind its foot stands at
// (5.5290, 3). The back line rises from the heel box (5, -0.001) up the lower block's back to
// (5.5290, 3) and straight up from there to the top of the face at 6 (the upper block's back
// lies 1.47 m further forward): no stub, the ground is at 6. The thrust acts on the chord
// from the heel to (5.5290, 6), h = 6.001:
//   theta = -atan(0.5290 / 6.001) = -5.03771 deg, delta = 0 (kind 1, level ground: I = 0);
//   K = Coulomb (30, 0, theta, 0) = 0.300654, P = 0.5 x 18 x 6.001^2 x K = 97.4443,
//   D = P cos theta = 97.0678 kN/m.
// (The lower back's lean carried up the whole height, theta -10: K 0.27028, P 87.60,
// D 86.27, 11 % low; the back's top corner read 1 mm below the top of the lower block,
// 5.52882: D 97.0715.) About the base, V = W + P sin theta: the blocks 18 (15 + 9) = 432,
// the foundation's 1 mm under the base 19 x 5 x 0.001 = 0.095 and the retained soil between
// the lower block's back and the back line from the heel box, 1 mm at its foot, 18 x 0.5 x
// 0.001 x 0.5290 = 0.0048, all in front of the back (the retained soil in front of the back
// line on the lower block's step is the wedge's), P sin theta = -8.5567: V = 423.543.
TEST_F(WallSurroundings, ABatteredBlockUnderANarrowerOneIsPushedOnTheChordToItsBackLine)
{
    const double theta = std::atan(0.5290 / 6.001);
    const double k = CoulombActiveK(30.0, 0.0, -theta / kSurroundingsRad, 0.0);
    EXPECT_NEAR(theta / kSurroundingsRad, 5.03771, 1e-5);
    EXPECT_NEAR(k, 0.300654, 5e-6);
    const double p = 0.5 * 18.0 * 6.001 * 6.001 * k;
    const double hand = p * std::cos(theta);
    EXPECT_NEAR(hand, 97.0678, 0.0001);
    const double vertical = 18.0 * (15.0 + 9.0) + 19.0 * 5.0 * 0.001 + 18.0 * 0.5 * 0.001 * 0.5290 -
                            p * std::sin(theta);
    EXPECT_NEAR(vertical, 423.543, 0.001);
    auto doc = Open("block-battered-under-narrower.txt");
    OSearch wall;
    Analysis(wall, SP::KindBlockWallCheck, "B1");
    ASSERT_TRUE(Execute(*doc, wall)) << testing::PrintToString(Told());
    EXPECT_NEAR(wall.DrivingForce, hand, 0.00001 * hand) << "the wall check's driving force";
    ExpectTheBackPlaneGivesTheWallsFactor(*doc, wall, vertical, hand, 5.0);
}

// The same blocks under a water line at 2 m on both sides. The water in front presses on the
// lower block's face along its batter (0.5290 in 3), u dz toward the back: 1/2 x 9.81 x 2^2 =
// 19.620 kN/m, and u dx down: 19.620 x 0.5290 / 3 = 3.4597; behind, on the chord from the heel
// box (5, -0.001), 1/2 x 9.81 x 2.001^2 = 19.6396 kN/m toward the toe and 19.6396 x 0.5290 /
// 6.001 = 1.7312 up. The retained soil, 18 kN/m3 above the water and 19 - 9.81 = 9.19 below,
// on that chord (K = 0.300654, delta = 0, so normal to it):
//   P' = K (1/2 x 18 x 4^2 + 72 x 2.001 + 1/2 x 9.19 x 2.001^2) = K x 306.4704 = 92.1414,
//   horizontally x cos 5.03771 deg: 91.7856 kN/m, vertically -P' sin theta = -8.0908;
//   D = 91.7856 + 19.6396 - 19.620 = 91.8051 kN/m.
// About the base: the blocks 19 x 10 below the water and 18 x 5 + 18 x 9 above = 442, the
// foundation's 1 mm 20 x 5 x 0.001 = 0.1, the retained soil's sliver behind the lower block
// 19 x 0.5 x 0.001 x 0.5290 = 0.0050, the uplift 9.81 x 2.001 x 5 = 98.149:
//   V = 442.105 - 8.0908 - 1.7312 + 3.4597 - 98.149 = 337.593.
// (Wetting only the toe's vertical up to the ground 1 cm behind the toe, 6 cm of the battered
// face, gave D = 106.2.) The sliding check's plane at the back of the block takes that water too.
TEST_F(WallSurroundings, WaterInFrontPressesOnABatteredBlockAlongItsFace)
{
    const double theta = std::atan(0.5290 / 6.001);
    const double k = CoulombActiveK(30.0, 0.0, -theta / kSurroundingsRad, 0.0);
    const double soil = k * (0.5 * 18.0 * 16.0 + 72.0 * 2.001 + 0.5 * 9.19 * 2.001 * 2.001);
    const double behind = 0.5 * 9.81 * 2.001 * 2.001, front = 0.5 * 9.81 * 2.0 * 2.0;
    const double hand = soil * std::cos(theta) + behind - front;
    EXPECT_NEAR(hand, 91.8051, 0.0001);
    const double vertical = 19.0 * 10.0 + 18.0 * (5.0 + 9.0) + 20.0 * 5.0 * 0.001 +
                            19.0 * 0.5 * 0.001 * 0.5290 - soil * std::sin(theta) -
                            behind * std::tan(theta) + front * 0.5290 / 3.0 - 9.81 * 2.001 * 5.0;
    EXPECT_NEAR(vertical, 337.593, 0.001);
    auto doc = Open("block-battered-under-narrower.txt");
    AddWaterAt(*doc, 2.0);
    OSearch wall;
    Analysis(wall, SP::KindBlockWallCheck, "B1");
    ASSERT_TRUE(Execute(*doc, wall, 1)) << testing::PrintToString(Told());
    EXPECT_NEAR(wall.DrivingForce, hand, 0.00001 * hand) << "the wall check's driving force";
    ExpectTheBackPlaneGivesTheWallsFactor(*doc, wall, vertical, hand, 5.0, 1);
}

// A block 4 m wide and 5 m high (18 kN/m3), its face and back leaning 1 % (face (0, 0) to
// (0.05, 5), back (4, 0) to (4.05, 5)), retained soil (18 kN/m3, phi 30) level with its top,
// the foundation c 5, phi 28; a 30 kPa strip from 1.05 to 2.55 m on its top. By hand, about
// the toe (the base box 1 mm below the block):
//   W = 18 x 4 x 5 + 19 x 4 x 0.001 = 360.076 kN/m at 2.025 (the block) and 2.0;
//   the back the chord (4, -0.001) to (4.05, 5): h = 5.001, theta = -atan(0.05 / 5.001)
//     = -0.5728 deg, K = Coulomb (30, 0, theta, 0) = 0.32950,
//     P = 0.5 x 18 x 5.001^2 x 0.32950 = 74.168, Ph = 74.164, Pv = P sin theta = -0.7415
//     at 4 + 0.05 / 3 = 4.0167 and h / 3 = 1.667 above the base box;
//   V = 360.076 - 0.7415 = 359.335; Mr = 360 x 2.025 + 0.076 x 2 - 0.7415 x 4.0167
//     = 726.174; Mo = 74.164 x 1.667 = 123.63;
//   sliding: R = 359.335 tan 28 + 5 x 4 = 211.06, FS = 211.06 / 74.164 = 2.8459;
//   overturning: FS = 726.174 / 123.63 = 5.874;
//   the eccentricity check without the surcharge, which would hold the resultant back toward
//   the middle (FHWA GEC 11: a live surcharge over the reinforced zone is left out of the
//   eccentricity check and of the forces resisting sliding and overturning):
//   e = 2 - (726.174 - 123.63) / 359.335 = 2 - 1.67683 = 0.3232;
//   the bearing check with the surcharge Q = 30 x 1.5 = 45 at 1.8 (it counts in the bearing
//   pressure): N = 359.335 + 45 = 404.335,
//   e_B = 2 - (726.174 - 123.63 + 45 x 1.8) / 404.335 = 2 - 1.69054 = 0.3095,
//   B' = 4 - 2 x 0.3095 = 3.3811, p = 404.335 / 3.3811 = 119.59 kPa.
// (Without the surcharge in the bearing check: p 107.15, which the check gave with it too;
// with it in the eccentricity check, e 0.3095.)
TEST_F(WallSurroundings, ALoadOnTheBlocksTopBearsOnTheBaseButDoesNotHoldIt)
{
    auto doc = OpenBlockWithAStripOnItsTop();
    OSearch a;
    Analysis(a, SP::KindBlockWallCheck, "B1");
    ASSERT_TRUE(Execute(*doc, a)) << testing::PrintToString(Told());
    EXPECT_NEAR(a.BasePressure, 119.59, 0.003 * 119.59) << "p";
    EXPECT_NEAR(a.Eccentricity, 2.0 - (726.174 - 123.63) / 359.335, 0.002) << "e";
    EXPECT_NEAR(a.Eccentricity, 0.3232, 0.0005) << "e";
    EXPECT_NEAR(a.EquivalentWidth, 3.3811, 0.003 * 3.3811) << "B'";
    EXPECT_NEAR(a.WallResult2, 359.335, 0.003 * 359.335) << "V of sliding and overturning";
    EXPECT_NEAR(a.ResistingForce, 211.06, 0.003 * 211.06) << "R";
    EXPECT_NEAR(a.SlidingFs, 2.8459, 0.003 * 2.8459);
    EXPECT_NEAR(a.OverturningFs, 5.874, 0.003 * 5.874);
}

// The same on a gabion wall's top: one course 2 m wide and 1 m high of stone fill
// (17 kN/m3), upright (face (0, 0) to (0.01, 1), back (2, 0) to (2.01, 1)), the backfill
// level with its top and, with the foundation, weightless, so that nothing pushes; a 30 kPa
// strip from 0.5 to 1.5 m on its top. By hand, about the toe:
//   W = 17 x 2 x 1 = 34 kN/m at 1.005; Q = 30 x 1 = 30 at 1.0;
//   sliding and overturning leave Q out: V = 34;
//   the eccentricity check leaves it out as well: e = 1 - 34 x 1.005 / 34 = -0.005;
//   the bearing check takes it: N = 64, e_B = 1 - (34 x 1.005 + 30 x 1.0) / 64 = -0.00266
//   (behind the middle), B' = 2 - 2 x 0.00266 = 1.99469, p = 64 / 1.99469 = 32.085 kPa.
// (Without the strip in the bearing check: p = 34 / 1.99 = 17.085, which the check gave with
// it too; with it in the eccentricity check, |e| 0.00266.)
TEST_F(WallSurroundings, ALoadOnAGabionWallsTopBearsOnTheBaseButDoesNotHoldIt)
{
    auto doc = Open("gabion-course-standing-out.txt");
    OGabionWall& wall = *doc->m_GabionWalls.front();
    wall.Gabions.clear();
    wall.Gabions.push_back(std::make_unique<OGabion>(2.0f, 1.0f, 0.0f));
    for (const char* name : {"Backfill", "Foundation"}) {
        OSoil* soil = doc->FindSoil(QString::fromLatin1(name));
        soil->DryUnitWeight = soil->WetUnitWeight = 0.0f;
    }
    ASSERT_TRUE(wall.ComputeCorners().ok());
    // The backfill from the course's back top corner as placed, level.
    const QPoint corner = wall.Gabions.back()->Corners[2];
    OStrata& backfill = *doc->m_Strata[1];
    backfill.Points[0]->X = corner.x();
    backfill.Points[0]->Y = backfill.Points[1]->Y = corner.y();
    auto strip = std::make_unique<OPressure>();
    strip->Name = QStringLiteral("Strip");
    strip->FromX = Fx(0.5);
    strip->ToX = Fx(1.5);
    strip->Intensity = 30.0f;
    doc->m_Pressures.push_back(std::move(strip));
    Rebuild(*doc);
    OSearch a;
    Analysis(a, SP::KindGabionWallCheck, "GW1");
    ASSERT_TRUE(Execute(*doc, a)) << testing::PrintToString(Told());
    EXPECT_NEAR(a.WallResult2, 34.0, 0.003 * 34.0) << "V of sliding and overturning";
    EXPECT_NEAR(a.VerticalForce, 64.0, 0.003 * 64.0) << "V on the base";
    EXPECT_NEAR(a.Eccentricity, 0.005, 0.0005) << "e";
    EXPECT_NEAR(a.EquivalentWidth, 1.99469, 0.003 * 1.99469) << "B'";
    EXPECT_NEAR(a.BasePressure, 32.085, 0.003 * 32.085) << "p";
}

// Two courses of stone fill (17 kN/m3), 2.0 m and 1.5 m wide and 1 m high, the upper one set
// back 0.5 m at the face, upright (each course leans 1 %: corners (0, 0), (2, 0), (2.01, 1),
// (0.01, 1) and (0.51, 1), (2.01, 1), (2.02, 2), (0.52, 2)); the backfill (phi 30, 19 kN/m3
// below the water) level with the top course's back corner (2.02, 2); water at 2.5 m, 0.5 m
// over the top, on both sides; delta 30 as Execute sets it. The tops are level: the water on
// them pushes nothing sideways, and each face is wetted once. The deck's base boxes lie 1 mm
// below the courses, at (0, -0.001) and (2, -0.001); the lowest course is read down to them.
// By hand, on the chord from the heel box to (2.02, 2), h = 2.001, theta = -atan(0.02 / 2.001)
// = -0.57265 deg:
//   K = Coulomb (30, 30, theta, 0) = 0.29277, the stress effective (19 - 9.81 = 9.19 kN/m3:
//     the free water over the ground weighs as much as it presses),
//     P = 0.5 x 9.19 x 2.001^2 x 0.29277 = 5.38643, horizontally x cos 29.42735 deg: 4.69147;
//   the water behind, 9.81 x (2.501^2 - 0.5^2) / 2 = 29.45453 toward the toe; on the faces,
//   from the toe box up to 1 and from 1 to 2, 9.81 x (2.501^2 - 1.5^2) / 2 + 9.81 x (1.5^2 -
//   0.5^2) / 2 = 19.64453 + 9.81 = 29.45453 toward the back;
//   D = 4.69147 kN/m.
// (The strip straddling each foot and head of the upper face taken as a top pushed those tops
// toward the heel: D 4.6179.)
TEST_F(WallSurroundings, WaterOverALevelStepPushesNothingSideways)
{
    const double theta = std::atan(0.02 / 2.001) / kSurroundingsRad;
    const double k = CoulombActiveK(30.0, 30.0, -theta, 0.0);
    EXPECT_NEAR(k, 0.29277, 5e-5);
    const double earth =
        0.5 * 9.19 * 2.001 * 2.001 * k * std::cos((30.0 - theta) * kSurroundingsRad);
    const double behind = 9.81 * (2.501 * 2.501 - 0.5 * 0.5) / 2.0;
    const double front =
        9.81 * (2.501 * 2.501 - 1.5 * 1.5) / 2.0 + 9.81 * (1.5 * 1.5 - 0.5 * 0.5) / 2.0;
    const double hand = earth + behind - front;
    EXPECT_NEAR(hand, 4.69147, 0.00005);
    auto doc = Open("gabion-course-standing-out.txt");
    OGabionWall& wall = *doc->m_GabionWalls.front();
    wall.Gabions.clear();
    wall.Gabions.push_back(std::make_unique<OGabion>(2.0f, 1.0f, 0.0f));
    wall.Gabions.push_back(std::make_unique<OGabion>(1.5f, 1.0f, 0.5f));
    ASSERT_TRUE(wall.ComputeCorners().ok());
    const QPoint corner = wall.Gabions.back()->Corners[2];
    EXPECT_EQ(corner, QPoint(20200, 20000));
    OStrata& backfill = *doc->m_Strata[1];
    backfill.Points[0]->X = corner.x();
    backfill.Points[0]->Y = backfill.Points[1]->Y = corner.y();
    AddWaterAt(*doc, 2.5);
    OSearch a;
    Analysis(a, SP::KindGabionWallCheck, "GW1");
    ASSERT_TRUE(Execute(*doc, a, 1)) << testing::PrintToString(Told());
    EXPECT_NEAR(a.DrivingForce, hand, 0.003 * hand) << "D";
}

// The block of ALoadOnTheBlocksTopBearsOnTheBaseButDoesNotHoldIt (4 x 5 m, 19 kN/m3 below the
// water, face and back leaning 1 %) with its 30 kPa strip from 1.05 to 2.55 m and water at
// 5.5 m on both sides and 0.5 m over its top. By hand, about the toe (the base box 1 mm below
// the block, u = 9.81 x 5.501 = 53.9648 kPa under it):
//   W = 19 x 4 x 5 + 20 x 4 x 0.001 = 380.08, U = 53.9648 x 4 = 215.8592;
//   the water in front on the face (0, 0) to (0.05, 5): 9.81 (5.5^2 - 0.5^2) / 2 = 147.15
//     toward the back and 1 % of it, 1.4715, down;
//   the water over the top from the face's head to the back's, 9.81 x 0.5 x 4 = 19.62;
//   the back the chord (4, -0.001) to (4.05, 5), h = 5.001, theta = -0.5728 deg, K = 0.32950
//     (delta 0), the effective stress 9.19 (5 - z): P = 0.32950 x 9.19 x 5.001^2 / 2 =
//     37.867, Ph = 37.865, Pv = P sin theta = -0.3786; the water on it 9.81 (5.501^2 -
//     0.5^2) / 2 = 147.204 toward the toe and 147.204 x 0.05 / 5.001 = 1.4717 up;
//   the strip on the top holds nothing and nothing lies behind the back;
//   V = 380.08 - 215.8592 + 1.4715 + 19.62 - 0.3786 - 1.4717 = 183.462,
//   D = 37.865 + 147.204 - 147.15 = 37.919, R = 183.462 tan 28 + 5 x 4 = 117.548,
//   FS = 3.1000, the block sliding check's plane at the back of the block too.
TEST_F(WallSurroundings, WaterOverTheBlocksTopAndALoadOnItGiveTheBackPlaneTheWallsFactor)
{
    const double theta = std::atan(0.05 / 5.001);
    const double k = CoulombActiveK(30.0, 0.0, -theta / kSurroundingsRad, 0.0);
    EXPECT_NEAR(k, 0.32950, 5e-5);
    const double p = k * 9.19 * 5.001 * 5.001 / 2.0;
    const double behind = 9.81 * (5.501 * 5.501 - 0.25) / 2.0, front = 9.81 * (30.25 - 0.25) / 2.0;
    const double v = 380.08 - 9.81 * 5.501 * 4.0 + 0.01 * front + 9.81 * 0.5 * 4.0 -
                     p * std::sin(theta) - behind * 0.05 / 5.001;
    const double d = p * std::cos(theta) + behind - front;
    const double fs = (v * std::tan(28.0 * kSurroundingsRad) + 5.0 * 4.0) / d;
    EXPECT_NEAR(v, 183.462, 0.001);
    EXPECT_NEAR(fs, 3.1000, 0.0001);
    auto doc = OpenBlockWithAStripOnItsTop();
    AddWaterAt(*doc, 5.5);
    OSearch wall;
    Analysis(wall, SP::KindBlockWallCheck, "B1");
    ASSERT_TRUE(Execute(*doc, wall, 1)) << testing::PrintToString(Told());
    EXPECT_NEAR(wall.WallResult2, v, 0.0001 * v) << "V of sliding";
    EXPECT_NEAR(wall.DrivingForce, d, 0.0001 * d) << "D";
    EXPECT_NEAR(wall.SlidingFs, fs, 0.0001 * fs);
    ExpectTheBackPlaneGivesTheWallsFactor(*doc, wall, v, d, 4.0, 1);
}

// One course of stone fill (17 kN/m3) 3 m wide and 1 m high, upright (corners (0, 0), (3, 0),
// (3.01, 1), (0.01, 1)), with a gravel drain (20 kN/m3, phi 40) drawn against its back as a
// stratum from its top back corner 3 cm back and straight down to the foundation (19 kN/m3),
// the backfill (phi 30) behind the drain, all level with the top at 1; delta 30, the
// backfill's, as Execute writes it. The drain is the soil right behind the course, however
// thin: it pushes the back. By hand, on the chord from the heel box (3, -0.001) to (3.01, 1),
// theta = -atan(0.01 / 1.001) = -0.5724 deg:
//   K = Coulomb (40, 30, theta, 0) = 0.19723 over the drain, Coulomb (28, 28, theta, 0) =
//   0.31453 over the millimetre of foundation: P = 0.19723 x 0.5 x 20 x 1^2 + 0.31453 x 20 x
//   0.001 = 1.9786, D = P cos 29.4276 = 1.7233, Pv = P sin 29.4276 = 0.9721;
//   W = 17 x 3 x 1 + 19 x 3 x 0.001 = 51.057, V = 52.029.
// (The retained soil looked for 5 cm behind the course, beyond the drain: the backfill
// pushing, D 2.2995, V 52.365.)
TEST_F(WallSurroundings, ADrainDrawnAgainstACourseIsTheSoilBehindIt)
{
    const double theta = std::atan(0.01 / 1.001) / kSurroundingsRad;
    const double p = CoulombActiveK(40.0, 30.0, -theta, 0.0) * 0.5 * 20.0 +
                     CoulombActiveK(28.0, 28.0, -theta, 0.0) * 20.0 * 0.001;
    const double d = p * std::cos((30.0 - theta) * kSurroundingsRad);
    const double v =
        17.0 * 3.0 + 19.0 * 3.0 * 0.001 + p * std::sin((30.0 - theta) * kSurroundingsRad);
    EXPECT_NEAR(d, 1.7233, 0.0001);
    EXPECT_NEAR(v, 52.029, 0.001);
    auto doc = Open("gabion-course-standing-out.txt");
    OGabionWall& wall = *doc->m_GabionWalls.front();
    wall.Gabions.clear();
    wall.Gabions.push_back(std::make_unique<OGabion>(3.0f, 1.0f, 0.0f));
    ASSERT_TRUE(wall.ComputeCorners().ok());
    const QPoint corner = wall.Gabions.back()->Corners[2];
    EXPECT_EQ(corner, QPoint(30100, 10000));
    auto drain = std::make_unique<OSoil>();
    drain->Name = QStringLiteral("Drain");
    drain->Friction = 40.0f;
    drain->DryUnitWeight = drain->WetUnitWeight = 20.0f;
    auto stratum = std::make_unique<OStrata>();
    stratum->Soil = drain.get();
    doc->m_Soils.push_back(std::move(drain));
    for (const QPoint& at : {corner, corner + QPoint(300, 0), QPoint(corner.x() + 300, 0)})
        stratum->Points.push_back(std::make_unique<OPoint>(at.x(), at.y()));
    doc->m_Strata.push_back(std::move(stratum));
    OStrata& backfill = *doc->m_Strata[1];
    backfill.Points[0]->X = corner.x() + 300;
    backfill.Points[0]->Y = backfill.Points[1]->Y = corner.y();
    Rebuild(*doc);
    OSearch a;
    Analysis(a, SP::KindGabionWallCheck, "GW1");
    ASSERT_TRUE(Execute(*doc, a)) << testing::PrintToString(Told());
    EXPECT_NEAR(a.DrivingForce, d, 0.003 * d) << "D";
    EXPECT_NEAR(a.WallResult2, v, 0.003 * v) << "V of sliding";
}
