#include "document/checks/WallFoundationChecks.h"

#include "standards/CADODatabase.h"
#include "document/CTolvenhartDoc.h"
#include "model/OSearch.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

using namespace WallFoundationChecks;

// A strip foundation on dry ground (water table far below), vertical load only.
BearingInputs DryFoundation()
{
    BearingInputs in;
    in.VerticalForce = 100.0;
    in.Width = 2.0;
    in.WaterDepth = 100.0;
    return in;
}

bool AllFinite(double capacity, const BearingInputs& in)
{
    return std::isfinite(capacity) && std::isfinite(in.Pressure);
}

// ---------------------------------------------------------------- bearing capacity

// For phi = 30 degrees the textbooks tabulate Nq = 18.40 and Nc = 30.14
// (Das, Principles of Foundation Engineering, table of bearing capacity factors).
// The Ngamma of the three methods, 1.5 (Nq - 1) tan phi (Brinch Hansen),
// 2 (Nq - 1) tan phi (EN 1997-1 Annex D) and (Nq - 1) tan(1.4 phi) (Meyerhof), are
// 15.07, 20.09 and 15.67.
TEST(BearingCapacity, IsolatedTermsGiveThePublishedFactorsForThirtyDegrees)
{
    // Cohesion alone, no depth, no inclination: q_ult = Nc c.
    BearingInputs cohesion = DryFoundation();
    cohesion.Friction = 30.0;
    cohesion.Cohesion = 10.0;
    EXPECT_NEAR(ComputeBearingCapacity(BrinchHansen, cohesion, nullptr), 301.4, 0.05);

    // Overburden alone: water table at the base level with gs = gw keeps the
    // weight term at 0 and q = D gd; dq = 1 + 2 tan 30 (1 - sin 30)^2 (D / B) = 1.14434.
    BearingInputs overburden = DryFoundation();
    overburden.Friction = 30.0;
    overburden.Depth = 1.0;
    overburden.WaterDepth = 1.0;
    overburden.DryUnitWeight = 20.0;
    overburden.SaturatedUnitWeight = 10.0;
    EXPECT_NEAR(ComputeBearingCapacity(Vesic, overburden, nullptr), 18.40 * 1.14434 * 20.0, 0.2);

    // Weight term alone at D = 0: q_ult = 0.5 Ngamma gd B = 20 Ngamma.
    const struct
    {
        int method;
        double ngamma;
    } weight[] = {{BrinchHansen, 15.07}, {Vesic, 20.09}, {Meyerhof, 15.67}};
    for (const auto& c : weight) {
        SCOPED_TRACE(c.method);
        BearingInputs in = DryFoundation();
        in.Friction = 30.0;
        in.DryUnitWeight = 20.0;
        EXPECT_NEAR(ComputeBearingCapacity(c.method, in, nullptr), 20.0 * c.ngamma, 0.1);
        const BearingFactors f = ComputeBearingFactors(c.method, 30.0);
        EXPECT_NEAR(f.Nq, 18.40, 0.005);
        EXPECT_NEAR(f.Nc, 30.14, 0.005);
        EXPECT_NEAR(f.Ngamma, c.ngamma, 0.005);
    }
}

// Every factor at work: V = 250, H = 40, e = 0.1 (B'' = 2.2), D = 1.2, alpha = 6,
// beta = 8, phi = 28, c = 12, gd = 18, gs = 20, kh = 0.05, water table 1.6 m deep
// (below the base: q = D gd = 21.6; Q = 1.8 (gs - gw) + 0.4 gd = 25.2).
// By hand: N = 252.812, T = 13.649, p = N / B'' / cos alpha = 115.547;
// Nq = 14.720, Nc = 25.803; dq = 1.16326, dc = 1.17516; bq = 0.89174, bc = 0.88385;
// ggamma = 0.73867, gq = 0.73148, gc = 0.71191; eq = 0.96603, ec = 0.984.
//  - Brinch Hansen: Ngamma = 10.942, m = 0.95488, iq = 0.91179, igamma = 0.87064, ic = 0.90536;
//  - Vesic: Ngamma = 14.590, ic = 1 - 2T / (Nc B'' c) = 0.95993, iq and igamma as above;
//  - Meyerhof: Ngamma = 11.190, delta = 3.0903, iq = ic = 0.93251, igamma = 0.79145.
TEST(BearingCapacity, EachMethodMatchesTheHandComputation)
{
    const struct
    {
        int method;
        double expected;
    } cases[] = {{BrinchHansen, 492.856}, {Vesic, 530.612}, {Meyerhof, 498.422}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        BearingInputs in;
        in.VerticalForce = 250.0;
        in.HorizontalForce = 40.0;
        in.Eccentricity = 0.1;
        in.Width = 2.4;
        in.Depth = 1.2;
        in.BaseTilt = 6.0;
        in.GroundSlope = 8.0;
        in.Friction = 28.0;
        in.Cohesion = 12.0;
        in.DryUnitWeight = 18.0;
        in.SaturatedUnitWeight = 20.0;
        in.SeismicKh = 0.05;
        in.WaterDepth = 1.6;
        EXPECT_NEAR(ComputeBearingCapacity(c.method, in, nullptr), c.expected, 0.01);
        EXPECT_NEAR(in.Pressure, 115.547, 0.001);
    }
}

TEST(BearingCapacity, UnknownMethodSaysSoAndGivesZero)
{
    for (int method : {3, -1}) {
        SCOPED_TRACE(method);
        ScriptedPrompter prompter;
        BearingInputs in = DryFoundation();
        in.Friction = 30.0;
        in.Cohesion = 10.0;
        EXPECT_EQ(ComputeBearingCapacity(method, in, &prompter), 0.0);
        ASSERT_EQ(prompter.calls().size(), 1u);
        const ScriptedPrompter::Call& call = prompter.calls()[0];
        EXPECT_EQ(call.kind, ScriptedPrompter::Call::MessageText);
        EXPECT_EQ(call.text, QStringLiteral("Method not found"));
        EXPECT_EQ(call.buttons, Prompter::Buttons::Ok);
    }
    BearingInputs in = DryFoundation();
    EXPECT_EQ(ComputeBearingCapacity(3, in, nullptr), 0.0);
}

// phi = 20, c = 0, D = 1, B = 2 (vertical load): the overburden and the weight term
// with the water table at various depths. Nq = 6.39939, Ngamma (Hansen) = 2.94783,
// dq = 1 + 2 tan 20 (1 - sin 20)^2 (D / B) = 1.157576.
TEST(BearingCapacity, WaterTableSetsTheUnitWeightsOfBothTerms)
{
    const double nq = 6.39939, ngamma = 2.94783, dq = 1.157576;
    const double gd = 18.0, buoyant = 21.0 - 10.0;
    const struct
    {
        const char* name;
        double zw;
        double q;
        double Q;
    } cases[] = {
        // Deeper than D + B'': the dry weights in both terms.
        {"below the influence depth", 3.5, 1.0 * gd, 2.0 * gd},
        {"at the influence depth", 3.0, 1.0 * gd, 2.0 * gd},
        // Between the base and D + B'': a dry and a submerged part below the base.
        {"below the base", 2.0, 1.0 * gd, 1.0 * buoyant + 1.0 * gd},
        {"at the ground", 0.0, 1.0 * buoyant, 2.0 * buoyant},
        {"between ground and base", 0.4, 0.6 * buoyant + 0.4 * gd, 2.0 * buoyant},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BearingInputs in = DryFoundation();
        in.Friction = 20.0;
        in.Depth = 1.0;
        in.DryUnitWeight = gd;
        in.SaturatedUnitWeight = 21.0;
        in.WaterDepth = c.zw;
        const double expected = 0.5 * ngamma * c.Q + dq * nq * c.q;
        EXPECT_NEAR(ComputeBearingCapacity(BrinchHansen, in, nullptr), expected, 1e-3);
    }
}

// phi = 0, c = 50, V = 200, H = 20, alpha = 5, beta = 10, D = 1, B = 2, kh = 0.1, dry:
// Nc = 2 + pi, N = 200.982, T = 2.4927; dc = 1 + 2 (D / B) / Nc = 1.19449,
// bc = 1 - 2 alpha / Nc = 0.96605, gc = 1 - 2 beta / Nc = 0.93211, ec = 0.968;
// overburden term gq Nq q = cos beta (1 - tan beta)^2 x 18 = 12.0263 (eq = 1).
//  - Hansen and Vesic: ic = 1 - 2T / (Nc B c) = 0.99030;
//  - Meyerhof: delta = 0.71059, iq = ic = (1 - delta / 90)^2 = 0.98427.
TEST(BearingCapacity, FrictionlessSoilTakesTheLimitValues)
{
    const struct
    {
        int method;
        double expected;
    } cases[] = {{BrinchHansen, 277.098}, {Vesic, 277.098}, {Meyerhof, 275.294}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        BearingInputs in;
        in.VerticalForce = 200.0;
        in.HorizontalForce = 20.0;
        in.Width = 2.0;
        in.Depth = 1.0;
        in.BaseTilt = 5.0;
        in.GroundSlope = 10.0;
        in.Cohesion = 50.0;
        in.DryUnitWeight = 18.0;
        in.SaturatedUnitWeight = 20.0;
        in.SeismicKh = 0.1;
        in.WaterDepth = 10.0;
        EXPECT_NEAR(ComputeBearingCapacity(c.method, in, nullptr), c.expected, 0.01);
        EXPECT_NEAR(in.Pressure, 100.875, 0.001);
    }
}

// On level ground without earthquake the frictionless values are the limits of
// the general ones: a tiny friction angle gives nearly the same capacity.
TEST(BearingCapacity, FrictionlessValuesAreTheLimitsOfTheGeneralOnes)
{
    for (int method : {BrinchHansen, Vesic, Meyerhof}) {
        for (double cohesion : {0.0, 40.0}) {
            SCOPED_TRACE(testing::Message() << "method " << method << ", c " << cohesion);
            BearingInputs in;
            in.VerticalForce = 180.0;
            in.HorizontalForce = 25.0;
            in.Width = 1.5;
            in.Depth = 2.0; // D > B'': k = atan(D / B'')
            in.BaseTilt = 4.0;
            in.Cohesion = cohesion;
            in.DryUnitWeight = 17.0;
            in.SaturatedUnitWeight = 19.0;
            in.WaterDepth = 1.0;
            BearingInputs near = in;
            near.Friction = 1e-7;
            const double atZero = ComputeBearingCapacity(method, in, nullptr);
            const double nearZero = ComputeBearingCapacity(method, near, nullptr);
            EXPECT_GT(atZero, 0.0);
            EXPECT_NEAR(atZero, nearZero, 1e-4 * atZero);
        }
    }
}

TEST(BearingCapacity, DegenerateInputsGiveFiniteValues)
{
    const struct
    {
        const char* name;
        void (*change)(BearingInputs&);
        double capacity; // < 0: any finite value
    } cases[] = {
        {"no width under the resultant", [](BearingInputs& in) { in.Eccentricity = 1.0; }, 0.0},
        {"negative width", [](BearingInputs& in) { in.Width = -1.0; }, 0.0},
        {"base tilted to the vertical", [](BearingInputs& in) { in.BaseTilt = 90.0; }, 0.0},
        {"nothing presses the base",
         [](BearingInputs& in) {
             in.VerticalForce = 0.0;
             in.HorizontalForce = 0.0;
         },
         -1.0},
        {"shear without normal load",
         [](BearingInputs& in) {
             in.VerticalForce = 0.0;
             in.Cohesion = 0.0;
         },
         -1.0},
        {"uplift", [](BearingInputs& in) { in.VerticalForce = -50.0; }, -1.0},
        {"frictionless without cohesion",
         [](BearingInputs& in) {
             in.Friction = 0.0;
             in.Cohesion = 0.0;
         },
         -1.0},
        {"negative friction angle", [](BearingInputs& in) { in.Friction = -5.0; }, -1.0},
        {"seismic coefficient above tan phi", [](BearingInputs& in) { in.SeismicKh = 0.9; }, -1.0},
        {"frictionless under earthquake",
         [](BearingInputs& in) {
             in.Friction = 0.0;
             in.SeismicKh = 0.2;
         },
         -1.0},
        {"steep ground on frictionless soil",
         [](BearingInputs& in) {
             in.Friction = 0.0;
             in.GroundSlope = 60.0;
         },
         -1.0},
    };
    for (int method : {BrinchHansen, Vesic, Meyerhof}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", method " << method);
            BearingInputs in = DryFoundation();
            in.HorizontalForce = 30.0;
            in.Depth = 1.0;
            in.Friction = 32.0;
            in.Cohesion = 5.0;
            in.DryUnitWeight = 18.0;
            in.SaturatedUnitWeight = 20.0;
            c.change(in);
            const double capacity = ComputeBearingCapacity(method, in, nullptr);
            EXPECT_TRUE(AllFinite(capacity, in)) << capacity << " " << in.Pressure;
            EXPECT_GE(capacity, 0.0);
            if (c.capacity >= 0) {
                EXPECT_EQ(capacity, c.capacity);
            }
        }
    }
}

// A load inclined more than phi leaves Meyerhof's weight term at 0 instead of
// letting it grow again with the square.
TEST(BearingCapacity, MeyerhofWeightTermVanishesBeyondTheFrictionAngle)
{
    BearingInputs in = DryFoundation();
    in.Friction = 10.0;
    in.DryUnitWeight = 20.0;
    in.HorizontalForce = 100.0 * std::tan(25.0 * std::atan(1.0) / 45.0); // delta = 25
    // Only the overburden would remain, and D = 0 leaves none.
    EXPECT_NEAR(ComputeBearingCapacity(Meyerhof, in, nullptr), 0.0, 1e-9);
}

// ---------------------------------------------------------------- bearing check

class BearingCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DocumentServices services;
        services.prompter = &prompter;
        doc = std::make_unique<CTolvenhartDoc>(services);
        soil.Friction = 30.0f;
        soil.Cohesion = 10.0f;
        soil.DryUnitWeight = 18.0f;
        soil.WetUnitWeight = 20.0f;
        soil.CohesionClass = 11;
        soil.FrictionClass = 12;
        soil.UnitWeightClass = 13;
        doc->m_nSeismicClass = 14;
        doc->m_fSeismicKh = 0.1f;

        block.FoundationSoil = &soil;
        block.FoundationDepth = 0.8f;
        block.FrontSlope = 5.0f;
        block.WaterDepth = 1.5f;

        analysis.Params.Kind = SearchParameters::KindBlockWallCheck;
        analysis.BearingMethod = 1;
        analysis.BearingFsClass = 15;
        analysis.VerticalForce = 300.0f;
        analysis.DrivingForce = 60.0f;
        // The base's resistance to sliding, not a load on the foundation.
        analysis.ResistingForce = 5000.0f;
        analysis.EquivalentWidth = 2.5f;
    }

    // A standard with the map: each class has its own factor.
    void UseFactors()
    {
        doc->m_nStandardId = 2;
        factors = {{11, 1.25f}, {12, 1.25f}, {13, 1.1f}, {14, 1.5f}, {15, 1.4f}};
        doc->m_pFactorMap = &factors;
    }

    // The inputs the check should hand to the computation, from a block wall.
    BearingInputs ExpectedBlockInputs(double fc, double ft, double fw, double fe) const
    {
        BearingInputs in;
        in.VerticalForce = 300.0;
        in.HorizontalForce = 60.0;
        in.Width = 2.5;
        in.Depth = 0.8;
        in.GroundSlope = 5.0;
        in.WaterDepth = 1.5;
        in.Cohesion = 10.0 / fc;
        in.Friction = std::atan(std::tan(30.0 * kDegree) / ft) / kDegree;
        in.DryUnitWeight = 18.0 * fw;
        in.SaturatedUnitWeight = 20.0 * fw;
        in.SeismicKh = double(0.1f) * fe;
        return in;
    }

    static inline const double kDegree = std::atan(1.0) / 45.0;
    ScriptedPrompter prompter;
    std::unique_ptr<CTolvenhartDoc> doc;
    std::map<qint32, float> factors;
    OSoil soil;
    OBlock block;
    OGabionWall gabion;
    OSearch analysis;
};

TEST_F(BearingCheck, BlockWallWithAndWithoutPartialFactors)
{
    const struct
    {
        const char* name;
        bool standard;
        int method;
        double fc, ft, fw, fe, fb;
    } cases[] = {
        {"no standard, Brinch Hansen", false, 1, 1, 1, 1, 1, 1},
        {"no standard, Meyerhof", false, 3, 1, 1, 1, 1, 1},
        {"standard, Vesic", true, 2, 1.25, 1.25, 1.1, 1.5, 1.4},
    };
    analysis.BlockWall = &block;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.standard)
            UseFactors();
        analysis.BearingMethod = c.method;
        CheckBearingCapacity(*doc, analysis, &prompter);

        BearingInputs expected = ExpectedBlockInputs(c.fc, c.ft, c.fw, c.fe);
        const double capacity = ComputeBearingCapacity(c.method - 1, expected, nullptr);
        ASSERT_GT(capacity, 0.0);
        EXPECT_FLOAT_EQ(analysis.BasePressure, 120.0f);
        EXPECT_FLOAT_EQ(analysis.BearingCapacity, float(capacity));
        EXPECT_NEAR(analysis.BearingFs, capacity / 120.0 / c.fb, 1e-4);
        EXPECT_FLOAT_EQ(analysis.EquivalentWidth, 2.5f);
    }
    EXPECT_TRUE(prompter.calls().empty());
}

// A gabion wall's width is measured along its tilted base; a block wall on the
// analysis gives the soil, depth, slope and water table, and without a water table
// (negative depth) the table lies at twice the width.
TEST_F(BearingCheck, GabionWallTiltAndBlockWallValues)
{
    OSoil other;
    other.Friction = 35.0f;
    other.DryUnitWeight = 19.0f;
    other.WetUnitWeight = 21.0f;
    gabion.FoundationSoil = &other;
    gabion.Tilt = 6.0f;
    gabion.FoundationDepth = 0.5f;
    gabion.FrontSlope = 0.0f;
    gabion.WaterDepth = -1.0f;
    analysis.Params.Kind = SearchParameters::KindGabionWallCheck;
    analysis.GabionWall = &gabion;

    CheckBearingCapacity(*doc, analysis, &prompter);
    const double width = 2.5 / std::cos(6.0 * kDegree);
    BearingInputs in;
    in.VerticalForce = 300.0;
    in.HorizontalForce = 60.0;
    in.Width = width;
    in.Depth = 0.5;
    in.BaseTilt = 6.0;
    in.Friction = 35.0;
    in.DryUnitWeight = 19.0;
    in.SaturatedUnitWeight = 21.0;
    in.SeismicKh = double(0.1f);
    in.WaterDepth = 2.0 * width;
    const double gabionCapacity = ComputeBearingCapacity(BrinchHansen, in, nullptr);
    EXPECT_NEAR(analysis.EquivalentWidth, width, 1e-6);
    // The pressure is the one on the width the calculation program gave.
    EXPECT_FLOAT_EQ(analysis.BasePressure, 120.0f);
    EXPECT_FLOAT_EQ(analysis.BearingCapacity, float(gabionCapacity));
    // A deeper water table changes nothing: it is already below D + B''.
    in.WaterDepth = 50.0;
    EXPECT_NEAR(ComputeBearingCapacity(BrinchHansen, in, nullptr), gabionCapacity, 1e-9);

    // The block wall's soil and values replace the gabion wall's; the tilt stays.
    analysis.EquivalentWidth = 2.5f;
    analysis.BlockWall = &block;
    CheckBearingCapacity(*doc, analysis, &prompter);
    BearingInputs blockIn = ExpectedBlockInputs(1, 1, 1, 1);
    blockIn.BaseTilt = 6.0;
    blockIn.Width = width;
    EXPECT_FLOAT_EQ(analysis.BearingCapacity,
                    float(ComputeBearingCapacity(BrinchHansen, blockIn, nullptr)));
}

TEST_F(BearingCheck, CasesWithoutAComputation)
{
    analysis.BlockWall = &block;
    analysis.BearingCapacity = 77.0f;
    analysis.BearingFs = 7.0f;

    // No bearing method, or another kind: nothing changes.
    analysis.BearingMethod = 0;
    CheckBearingCapacity(*doc, analysis, &prompter);
    analysis.BearingMethod = 1;
    analysis.Params.Kind = SearchParameters::KindGabionMesh;
    CheckBearingCapacity(*doc, analysis, &prompter);
    EXPECT_EQ(analysis.BearingCapacity, 77.0f);
    EXPECT_EQ(analysis.BearingFs, 7.0f);
    analysis.Params.Kind = SearchParameters::KindBlockWallCheck;

    // A method the program does not know.
    analysis.BearingMethod = 4;
    CheckBearingCapacity(*doc, analysis, &prompter);
    EXPECT_EQ(analysis.BearingCapacity, 0.0f);
    EXPECT_EQ(analysis.BearingFs, 0.0f);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].text, QStringLiteral("Method not found"));
    analysis.BearingMethod = 1;

    // No width under the resultant: unbounded pressure, no capacity.
    analysis.EquivalentWidth = 0.0f;
    CheckBearingCapacity(*doc, analysis, &prompter);
    EXPECT_EQ(analysis.BasePressure, float(kUnboundedPressure));
    EXPECT_EQ(analysis.BearingCapacity, 0.0f);
    EXPECT_EQ(analysis.BearingFs, 0.0f);

    // Nothing presses the base: finite, and not taken as safe.
    analysis.EquivalentWidth = 2.5f;
    analysis.VerticalForce = 0.0f;
    CheckBearingCapacity(*doc, analysis, &prompter);
    EXPECT_TRUE(std::isfinite(analysis.BearingCapacity));
    EXPECT_EQ(analysis.BearingFs, 0.0f);

    // No foundation soil.
    analysis.VerticalForce = 300.0f;
    block.FoundationSoil = nullptr;
    CheckBearingCapacity(*doc, analysis, &prompter);
    EXPECT_EQ(analysis.BearingCapacity, 0.0f);
    EXPECT_EQ(analysis.BearingFs, 0.0f);
}

// ---------------------------------------------------------------- gabion mesh

// Hand values for a fill of 17 kN/m3: theta = 25 x 17 / 9.81 - 10 = 33.3231 degrees
// (tan = 0.657456); allowed pressure (50 x 17 / 9.81 - 30) x 9.81 = 555.7 kPa.
constexpr double kFill = 17.0;
constexpr double kTanTheta = 0.657456;

// A small table of mesh values whose height classes all differ.
class GabionMesh : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = testfiles::outputDir() + QStringLiteral("/mesh.sqlite");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        const char* sql = R"(
            CREATE TABLE [Valori Pu] (ID INTEGER PRIMARY KEY, maglia TEXT COLLATE NOCASE,
                                      [D filo] TEXT COLLATE NOCASE, altezza INTEGER,
                                      diaframmi BOOLEAN, Enabled BOOLEAN, Pu REAL);
            INSERT INTO [Valori Pu] (maglia, [D filo], altezza, diaframmi, Enabled, Pu) VALUES
                ('8x10', '2.7', 1, 1, 1, 12.0), ('8x10', '2.7', 2, 1, 1, 8.6),
                ('8x10', '2.7', 0, 1, 1, 7.5), ('8x10', '2.7', 1, 0, 1, 11.2),
                ('8x10', '3.0', 2, 1, 1, 10.6), ('6x8', '2.7', 2, 1, 1, 11.5);
        )";
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
        sqlite3_close(db);
        ASSERT_TRUE(g_StandardsDb.Open(CADODatabase::BuildConnectionString(path, QString())));

        DocumentServices services;
        services.prompter = &prompter;
        doc = std::make_unique<CTolvenhartDoc>(services);
        fill.DryUnitWeight = float(kFill);
        wall.FillSoil = &fill;
        wall.Net = QStringLiteral("8x10");
        wall.Wire = QStringLiteral("2.7");
        wall.Diaphragms = 1;
        wall.MeshClass = 21;
        wall.Gabions.push_back(std::make_unique<OGabion>(2.0f, 1.0f, 0.0f));
        wall.Gabions.push_back(std::make_unique<OGabion>(1.0f, 1.0f, 0.5f));
        analysis.Params.Kind = SearchParameters::KindGabionMesh;
        analysis.Params.GabionCourse = 1;
        analysis.GabionWall = &wall;
        analysis.ShearFsClass = 22;
        analysis.PressureFsClass = 23;
        analysis.VerticalForce = 80.0f;
        analysis.DrivingForce = 25.0f;
        analysis.ResistingForce = 40.0f;
        analysis.ResistingMoment = 60.0f;
        analysis.OverturningMoment = 20.0f;
    }
    void TearDown() override { g_StandardsDb.Close(); }

    double PuOf(double height)
    {
        wall.Gabions[1]->Height = float(height);
        return UltimateMeshLoad(wall, *wall.Gabions[1]);
    }

    ScriptedPrompter prompter;
    std::unique_ptr<CTolvenhartDoc> doc;
    OSoil fill;
    OGabionWall wall;
    OSearch analysis;
};

TEST_F(GabionMesh, MeshLoadByHeightClassDiaphragmsMeshAndWire)
{
    EXPECT_EQ(PuOf(0.3), 12.0);
    EXPECT_EQ(PuOf(0.5), 12.0);
    EXPECT_EQ(PuOf(1.0), 8.6);
    EXPECT_EQ(PuOf(1.2), 7.5);
    wall.Diaphragms = 0;
    EXPECT_EQ(PuOf(0.5), 11.2);
    EXPECT_EQ(PuOf(1.0), 0.0); // no such row
    wall.Diaphragms = 1;
    wall.Wire = QStringLiteral("3.0");
    EXPECT_EQ(PuOf(1.0), 10.6);
    wall.Net = QStringLiteral("6x8");
    wall.Wire = QStringLiteral("2.7");
    EXPECT_EQ(PuOf(1.0), 11.5);
    // A designation is a value, never part of the SQL.
    wall.Net = QStringLiteral("8x10\" OR \"1\"=\"1");
    EXPECT_EQ(PuOf(1.0), 0.0);

    CADODatabase closed;
    EXPECT_EQ(UltimateMeshLoad(wall, *wall.Gabions[1], closed), 0.0);
}

// Shear of course 1 (bK = 1.0, 1.0 m high: Pu = 8.6): allowed = tan theta V +
// bK (0.3 Pu' - 0.5) 9.81, acting = the driving force 25.
TEST_F(GabionMesh, ShearCheckWithAndWithoutAStandard)
{
    analysis.CheckBearing = 0;
    const struct
    {
        const char* name;
        bool standard;
        double fm, fs;
    } cases[] = {{"no standard: Pu unfactored", false, 1.0, 1.0}, {"standard", true, 1.25, 1.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<qint32, float> factors{{21, float(c.fm)}, {22, float(c.fs)}, {23, 1.3f}};
        if (c.standard) {
            doc->m_nStandardId = 2;
            doc->m_pFactorMap = &factors;
        }
        analysis.BearingFs = 5.0f;
        ASSERT_TRUE(CheckGabionMesh(*doc, analysis));
        const double allowed = kTanTheta * 80.0 + 1.0 * (0.3 * 8.6 / c.fm - 0.5) * 9.81;
        EXPECT_NEAR(analysis.SlidingFs, allowed / 25.0 / c.fs, 1e-4);
        EXPECT_NEAR(analysis.ShearStress, 25.0, 1e-5);
        EXPECT_NEAR(analysis.AllowedShearStress, allowed, 1e-4);
        EXPECT_EQ(analysis.BearingFs, 5.0f); // pressure check off
        doc->m_pFactorMap = nullptr;
    }
    // Without a database the mesh adds nothing: Pu = 0.
    g_StandardsDb.Close();
    ASSERT_TRUE(CheckGabionMesh(*doc, analysis));
    EXPECT_NEAR(analysis.AllowedShearStress, kTanTheta * 80.0 - 0.5 * 9.81, 1e-4);
}

TEST_F(GabionMesh, ShearCheckOfAnUndrivenCourse)
{
    analysis.DrivingForce = 0.0f;
    CheckMeshShear(analysis, kFill, 8.6, 1.0, 1.0);
    EXPECT_EQ(analysis.SlidingFs, float(kUndrivenFs));
    EXPECT_EQ(analysis.ShearStress, 0.0f);
    // A course without width: finite stresses.
    analysis.DrivingForce = 25.0f;
    CheckMeshShear(analysis, kFill, 8.6, 0.0, 1.0);
    EXPECT_TRUE(std::isfinite(analysis.SlidingFs));
    EXPECT_EQ(analysis.ShearStress, 0.0f);
    EXPECT_EQ(analysis.AllowedShearStress, 0.0f);
}

// Moments about the toe of a course 2 m wide under V = 100: the resultant lies at
// (Mr - Mo) / V from the toe and e is its distance from the middle.
TEST(MeshPressure, EccentricityEffectiveWidthAndSafetyFactor)
{
    const struct
    {
        const char* name;
        double mr, mo;
        double e, width; // expected
    } cases[] = {
        {"toward the toe", 150.0, 30.0, 0.2, 1.6},  // 1.2 m from the toe
        {"toward the heel", 110.0, 30.0, 0.2, 1.6}, // 0.8 m from the toe
        {"in the middle", 130.0, 30.0, 0.0, 2.0},     {"at the edge", 30.0, 30.0, 1.0, 0.0},
        {"outside the course", 20.0, 30.0, 1.1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OSearch s;
        s.VerticalForce = 100.0f;
        s.ResistingMoment = float(c.mr);
        s.OverturningMoment = float(c.mo);
        s.ResistingForce = 50.0f;
        CheckMeshPressure(s, kFill, 2.0, 1.2);
        EXPECT_NEAR(s.Eccentricity, c.e, 1e-5);
        EXPECT_NEAR(s.EquivalentWidth, c.width, 1e-5);
        EXPECT_NEAR(s.LeverArm, c.mr / 50.0, 1e-5);
        EXPECT_NEAR(s.BearingCapacity, 555.7, 1e-3);
        if (c.width > 0) {
            EXPECT_NEAR(s.BasePressure, 100.0 / c.width, 1e-4);
            EXPECT_NEAR(s.BearingFs, 555.7 / (100.0 / c.width) / 1.2, 1e-4);
        } else {
            EXPECT_EQ(s.BasePressure, float(kUnboundedPressure));
            EXPECT_EQ(s.BearingFs, 0.0f);
        }
    }
}

TEST(MeshPressure, NoLoadOrNoResistingForceStaysFinite)
{
    OSearch s;
    s.VerticalForce = 0.0f;
    s.ResistingForce = 0.0f;
    s.ResistingMoment = 10.0f;
    CheckMeshPressure(s, kFill, 1.0, 1.0);
    EXPECT_EQ(s.LeverArm, 0.0f);
    EXPECT_EQ(s.EquivalentWidth, 0.0f);
    EXPECT_EQ(s.BearingFs, 0.0f);
    EXPECT_EQ(s.BasePressure, float(kUnboundedPressure));
    EXPECT_TRUE(std::isfinite(s.Eccentricity));
}

TEST_F(GabionMesh, EntryPointRunsWhatTheSwitchesAskAndRefusesWhatItCannot)
{
    // Course 1, 1.0 wide: (Mr - Mo) / V = 0.5 from the toe, in the middle.
    analysis.CheckSliding = 0;
    analysis.SlidingFs = 3.0f;
    ASSERT_TRUE(CheckGabionMesh(*doc, analysis));
    EXPECT_EQ(analysis.SlidingFs, 3.0f);
    EXPECT_NEAR(analysis.EquivalentWidth, 1.0, 1e-6);
    EXPECT_NEAR(analysis.BearingFs, 555.7 / 80.0, 1e-4);

    analysis.BearingFs = 4.0f;
    const struct
    {
        const char* name;
        void (*change)(OSearch&, OGabionWall&);
    } refused[] = {
        {"another kind", [](OSearch& a, OGabionWall&) { a.Params.Kind = 8; }},
        {"course past the last", [](OSearch& a, OGabionWall&) { a.Params.GabionCourse = 2; }},
        {"negative course", [](OSearch& a, OGabionWall&) { a.Params.GabionCourse = -1; }},
        {"no wall", [](OSearch& a, OGabionWall&) { a.GabionWall = nullptr; }},
        {"no fill soil", [](OSearch&, OGabionWall& w) { w.FillSoil = nullptr; }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const qint32 kind = analysis.Params.Kind, course = analysis.Params.GabionCourse;
        c.change(analysis, wall);
        EXPECT_FALSE(CheckGabionMesh(*doc, analysis));
        EXPECT_EQ(analysis.BearingFs, 4.0f);
        analysis.Params.Kind = kind;
        analysis.Params.GabionCourse = course;
        analysis.GabionWall = &wall;
        wall.FillSoil = &fill;
    }
}

// The shipped table: mesh 8x10 with 2.7 mm wire and diaphragms weighs 12.0 kg/m3
// in gabions 0.5 m high and 8.6 kg/m3 in gabions 1.0 m high; a new wall's mesh
// and wire are found.
TEST(ShippedMeshValues, ReferenceMesh)
{
    CADODatabase db;
    ASSERT_TRUE(
        db.Open(CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())));
    OGabionWall wall;
    wall.Diaphragms = 1;
    EXPECT_GT(UltimateMeshLoad(wall, OGabion(2.0f, 1.0f, 0.0f), db), 0.0);
    wall.Net = QStringLiteral("8x10");
    wall.Wire = QStringLiteral("2,7");
    EXPECT_NEAR(UltimateMeshLoad(wall, OGabion(2.0f, 0.5f, 0.0f), db), 12.0, 1e-9);
    EXPECT_NEAR(UltimateMeshLoad(wall, OGabion(2.0f, 1.0f, 0.0f), db), 8.6, 1e-9);
}

} // namespace
