#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/OGabionWall.h"
#include "model/OOstrel.h"
#include "model/OSearch.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

// A result surface with one safety factor.
std::unique_ptr<OCurva> surface(qint32 id, float fs)
{
    auto curve = std::make_unique<OCurva>();
    curve->Id = id;
    curve->Fs[0] = fs;
    return curve;
}

// An analysis with something set in every group of members.
void fill(OSearch& s)
{
    s.Version = 25;
    s.CombinationName = QStringLiteral("A1+M1");
    s.Params.Kind = SearchParameters::KindAashtoCheck;
    s.Params.SearchType = 3;
    s.Params.StartPointCount = 99;
    s.Params.SegmentLength = 2.0f;
    s.Params.EntryY = 1234;
    s.OriginX = 100;
    s.OriginY = -200;
    s.Curves.push_back(surface(1, 1.3f));
    s.RinfoStrengths.push_back(std::make_unique<ORinfoStrength>());
    s.SearchPoints.push_back(std::make_unique<OPoint>(1, 2));
    s.WallPoints.push_back(std::make_unique<OPoint>(3, 4));
    s.MinFs = 1.3f;
    s.MinFsValue = 0.4f;
    s.MinFsValue2 = 0.5f;
    s.MinFsCurveId = 1;
    s.SlidingCurveId = s.OverturningCurveId = s.BearingCurveId = 1;
    s.MinFsRinfoBlock = 3;
    s.MaxFs = 4.0f;
    s.DrawFsFactor = 2.0f;
    s.HasResults = 1;
    s.VerticalForce = s.ResistingForce = s.DrivingForce = 10.0f;
    s.ResistingMoment = s.OverturningMoment = s.BasePressure = 20.0f;
    s.BearingFs = s.SlidingFs = s.OverturningFs = s.Settlement = 1.5f;
    s.WallResult2 = s.BearingCapacity = s.EquivalentWidth = s.Eccentricity = 7.0f;
    s.LeverArm = s.ShearStress = s.AllowedShearStress = 8.0f;
    s.BearingMethod = 2;
    s.BlockWallName = s.GabionWallName = s.OstrelWallName = s.AashtoWallName = "W";
    s.ColourByClass = 1;
    s.CheckSliding = s.CheckBearing = s.CheckOverturning = s.CheckFourth = 0;
    s.CriticalAcceleration = s.GoverningFs = s.WallExtraResult = 0.3f;
    s.WallAngle1 = s.WallAngle2 = 5.0f;
    s.StabilityFsClass = s.CombinationId = s.ExtraClass4 = 6;
    s.FactorMap[6] = 1.25f;
    s.EnsureAashto().Label = QStringLiteral("LOWER");
    ASSERT_TRUE(s.SetFsClasses({1, 2}, {1.0, 1e9}).ok());
}

} // namespace

TEST(Search, NewAnalysisHasTheDefaults)
{
    const OSearch s;
    EXPECT_EQ(s.Version, 24);
    EXPECT_EQ(s.Params, SearchParameters());
    EXPECT_EQ(s.Params.GabionCourse, 1);
    EXPECT_EQ(s.Params.SearchType, 1);
    EXPECT_EQ(s.Params.StartPointCount, 10);
    EXPECT_EQ(s.Params.SurfacesPerStart, 50);
    EXPECT_FLOAT_EQ(s.Params.SegmentLength, 0.5f);
    EXPECT_FLOAT_EQ(s.MinFs, 1e20f);
    EXPECT_FLOAT_EQ(s.DrawFsFactor, 1.2f);
    EXPECT_EQ(s.SlidingCurveId, -1);
    EXPECT_EQ(s.OverturningCurveId, -1);
    EXPECT_EQ(s.BearingCurveId, -1);
    EXPECT_EQ(s.CheckSliding + s.CheckBearing + s.CheckOverturning + s.CheckFourth, 4);
    EXPECT_EQ(s.FsClassCount(), 9);
    EXPECT_EQ(s.Aashto, nullptr);
}

// Reset restores the set-up and result defaults but keeps what belongs to the
// view's history: version, combination name, origin, result lists, wall
// outline and factor map.
TEST(Search, ResetKeepsResultListsAndHistory)
{
    OSearch s;
    fill(s);
    OBlock block;
    OOstrel ostrel;
    OGabionWall gabions;
    s.BlockWall = &block;
    s.AashtoWall = &block;
    s.OstrelWall = &ostrel;
    s.GabionWall = &gabions;
    s.Reset();

    EXPECT_EQ(s.BlockWall.get(), nullptr);
    EXPECT_EQ(s.AashtoWall.get(), nullptr);
    EXPECT_EQ(s.OstrelWall.get(), nullptr);
    EXPECT_EQ(s.GabionWall.get(), nullptr);

    EXPECT_EQ(s.Params, SearchParameters());
    EXPECT_EQ(s.Aashto, nullptr);
    EXPECT_FLOAT_EQ(s.MinFs, 1e20f);
    EXPECT_FLOAT_EQ(s.DrawFsFactor, 1.2f);
    EXPECT_EQ(s.HasResults, 0);
    EXPECT_EQ(s.ColourByClass, 0);
    EXPECT_EQ(s.MinFsCurveId, 0);
    EXPECT_EQ(s.SlidingCurveId, -1);
    EXPECT_EQ(s.OverturningCurveId, -1);
    EXPECT_EQ(s.BearingCurveId, -1);
    EXPECT_EQ(s.MinFsValue2, 0.0f);
    EXPECT_EQ(s.WallResult2, 0.0f);
    EXPECT_EQ(s.LeverArm, 0.0f);
    EXPECT_EQ(s.WallAngle2, 0.0f);
    EXPECT_EQ(s.GoverningFs, 0.0f);
    EXPECT_EQ(s.BearingMethod, 0);
    EXPECT_EQ(s.StabilityFsClass + s.CombinationId + s.ExtraClass4, 0);
    EXPECT_EQ(s.CheckSliding + s.CheckBearing + s.CheckOverturning + s.CheckFourth, 4);
    EXPECT_TRUE(s.SearchPoints.empty());
    EXPECT_TRUE(s.BlockWallName.isEmpty() && s.GabionWallName.isEmpty());
    EXPECT_TRUE(s.OstrelWallName.isEmpty() && s.AashtoWallName.isEmpty());
    EXPECT_EQ(s.FsClassCount(), 9);

    EXPECT_EQ(s.Version, 25);
    EXPECT_EQ(s.CombinationName, QStringLiteral("A1+M1"));
    EXPECT_EQ(s.OriginX, 100);
    EXPECT_EQ(s.OriginY, -200);
    EXPECT_EQ(s.Curves.size(), 1u);
    EXPECT_EQ(s.RinfoStrengths.size(), 1u);
    EXPECT_EQ(s.WallPoints.size(), 1u);
    EXPECT_EQ(s.FactorMap.size(), 1u);
}

// ResetResults clears the results of a run and leaves the set-up and the
// wall values that are not results of the checks.
TEST(Search, ResetResultsClearsOnlyTheResults)
{
    OSearch s;
    fill(s);
    s.ResetResults();

    EXPECT_TRUE(s.Curves.empty());
    EXPECT_TRUE(s.RinfoStrengths.empty());
    EXPECT_FLOAT_EQ(s.MinFs, 1e20f);
    EXPECT_FLOAT_EQ(s.DrawFsFactor, 1.2f);
    EXPECT_EQ(s.HasResults, 0);
    EXPECT_EQ(s.MinFsCurveId, 0);
    EXPECT_EQ(s.SlidingCurveId, 0);
    EXPECT_EQ(s.OverturningCurveId, 0);
    EXPECT_EQ(s.BearingCurveId, 0);
    EXPECT_EQ(s.MinFsValue, 0.0f);
    EXPECT_EQ(s.MaxFs, 0.0f);
    for (float v :
         {s.VerticalForce, s.ResistingForce, s.DrivingForce, s.ResistingMoment, s.OverturningMoment,
          s.BasePressure, s.BearingFs, s.SlidingFs, s.OverturningFs, s.Settlement})
        EXPECT_EQ(v, 0.0f);

    EXPECT_FLOAT_EQ(s.MinFsValue2, 0.5f);
    EXPECT_FLOAT_EQ(s.WallResult2, 7.0f);
    EXPECT_FLOAT_EQ(s.BearingCapacity, 7.0f);
    EXPECT_FLOAT_EQ(s.LeverArm, 8.0f);
    EXPECT_EQ(s.Params.StartPointCount, 99);
    EXPECT_EQ(s.SearchPoints.size(), 1u);
    EXPECT_NE(s.Aashto, nullptr);
    EXPECT_EQ(s.FsClassCount(), 2);
}

TEST(Search, DefaultColourClasses)
{
    OSearch s;
    ASSERT_TRUE(s.SetFsClasses({7}, {1e9}).ok());
    s.ResetFsClasses();

    const QStringList labels = {"<0.8", "<0.9", "<1.0", "<1.1", "<1.2",
                                "<1.3", "<1.4", "<1.5", ">1.5"};
    EXPECT_EQ(s.FsClassLabels(), labels);
    const std::vector<qint32> colours = {0xFF00FF, 0x0000FF, 0x8080FF, 0xFF0000, 0xFFBE00,
                                         0xFFFF00, 0x00FF00, 0x00FFBE, 0x00FFFF};
    EXPECT_EQ(s.FsClassColours(), colours);
    ASSERT_EQ(s.FsClassLimits().size(), 9u);
    // The limits are sums in double, not the decimal values.
    EXPECT_EQ(s.FsClassLimits()[2], 0.9999999999999999);
    EXPECT_EQ(s.FsClassLimits()[7], 1.5000000000000002);
    EXPECT_EQ(s.FsClassLimits()[8], 1e9);
}

// The class of a safety factor is the first class whose limit is greater than
// the factor; the last class takes everything above the eighth limit.
TEST(Search, ClassOfASafetyFactor)
{
    const OSearch s;
    const struct
    {
        double fs;
        int classIndex; // 0-based
    } cases[] = {
        {-1.0, 0},
        {0.0, 0},
        {0.7999, 0},
        {0.8, 1},  // 0.8 lies above the accumulated first limit 0.7999999999999999
        {1.0, 3},  // third limit 0.9999999999999999 is below it: fourth class
        {1.0f, 3}, // a factor read as float is exactly 1.0 as well
        {1.05, 3},
        {1.4999, 7},
        {1.5, 7}, // eighth limit 1.5000000000000002 is above it: eighth class
        {1.5f, 7},
        {1.6, 8},
        {1e9, 8},
        {1e20, 8},
        {std::numeric_limits<double>::quiet_NaN(), 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.FsClassOf(c.fs), c.classIndex) << "fs " << c.fs;
}

TEST(Search, ChosenClassesGetLabelsFromTheirLimits)
{
    OSearch s;
    ASSERT_TRUE(s.SetFsClasses({1, 2, 3}, {0.95, 1.25, 1e9}).ok());
    EXPECT_EQ(s.FsClassLabels(), QStringList({"<0.9", "<1.2", ">1.2"}));
    EXPECT_EQ(s.FsClassOf(1.0), 1);
    EXPECT_EQ(s.FsClassOf(1.25), 2);

    // Limits are kept as typed, even when they do not increase.
    ASSERT_TRUE(s.SetFsClasses({1, 2, 3}, {2.0, 1.0, 1e9}).ok());
    EXPECT_EQ(s.FsClassOf(1.5), 0);
}

TEST(Search, LabelsIgnoreTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "it_IT.UTF-8"))
        SKIP_WITHOUT_COMMA_LOCALE();
    OSearch s;
    s.ResetFsClasses();
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(s.FsClassLabels().first(), QStringLiteral("<0.8"));
}

TEST(Search, ClassTablesOfTheWrongSizeAreRefused)
{
    OSearch s;
    const std::vector<qint32> ten(10, 0);
    const std::vector<double> tenLimits(10, 1.0);
    const struct
    {
        std::vector<qint32> colours;
        std::vector<double> limits;
    } cases[] = {
        {ten, tenLimits},
        {{}, {}},
        {{1, 2}, {1.0}},
    };
    for (const auto& c : cases) {
        const Result<void> result = s.SetFsClasses(c.colours, c.limits);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, Error::OutOfRange);
        EXPECT_EQ(s.FsClassCount(), 9);
        EXPECT_EQ(s.FsClassLabels().size(), 9);
    }
}

// The wall references of an analysis never dangle: they clear when the wall dies.
TEST(Search, WallLinksClearWhenTheWallDies)
{
    OSearch s;
    {
        OGabionWall gabions;
        OBlock block;
        s.GabionWall = &gabions;
        s.BlockWall = &block;
        EXPECT_EQ(s.GabionWall.get(), &gabions);
    }
    EXPECT_EQ(s.GabionWall.get(), nullptr);
    EXPECT_EQ(s.BlockWall.get(), nullptr);
}
