#include "model/OOstrel.h"
#include "model/OPoint.h"
#include "model/OPressure.h"
#include "model/Units.h"
#include "ostrel/OstrelGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

OOstrel oneBlockWall(int side)
{
    OOstrel w;
    w.WallSide = side;
    w.WallHeight = 6.0f;
    w.Block1LayerLength = 4.2f;
    w.NumberOfBlocks = 1;
    return w;
}

TEST(OstrelGeometry, OutlineOfOneBlockAndItsMirror)
{
    OOstrel right = oneBlockWall(1);
    OOstrel left = oneBlockWall(-1);
    OstrelGeometry::ComputeVertices(right);
    OstrelGeometry::ComputeVertices(left);
    // The face leans back by one hundredth of the height.
    EXPECT_EQ(right.CornersA[2], QPoint(600 + 42000, 60000));
    EXPECT_EQ(right.CornersA[3], QPoint(600, 60000));
    EXPECT_EQ(left.CornersA[2], QPoint(-600 - 42000, 60000));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(left.CornersA[size_t(i)].x(), -right.CornersA[size_t(i)].x()) << "vertex " << i;
    // Without blocks of other lengths the steps coincide with the bottom back corner.
    for (const QPoint& p : right.CornersB)
        EXPECT_EQ(p, right.CornersA[1]);
}

TEST(OstrelGeometry, ThreeBlocksStepTheBackFace)
{
    OOstrel w = oneBlockWall(1);
    w.NumberOfBlocks = 3;
    w.Block1LayerLength = 5.0f;
    w.Block2LayerLength = 4.0f;
    w.Block3LayerLength = 3.0f;
    w.Block2Layers = 4;
    w.Block3Layers = 4;
    w.FacingPitch = 0.375f;
    OstrelGeometry::ComputeVertices(w);
    EXPECT_EQ(w.CornersA[1], QPoint(30000, 0));
    EXPECT_EQ(w.CornersB[0], QPoint(30000 + 600, 15000));
    EXPECT_EQ(w.CornersB[1], QPoint(30000 + 10000, 15000));
    EXPECT_EQ(w.CornersB[3], QPoint(40000 + 10000, 30000));
}

TEST(OstrelGeometry, BackfillProfileAndTheSurchargesCrest)
{
    OOstrel w;
    EXPECT_EQ(OstrelGeometry::BuildBackfillProfile(w), 0) << "no slope, no points";
    EXPECT_TRUE(w.CoverPoints.empty());
    w.BackingFillHeight = 2.0f;
    w.BackingFillSlope = 45.0f;
    w.BackingFillBacking = 1.0f;
    EXPECT_EQ(OstrelGeometry::BuildBackfillProfile(w), 30000);
    ASSERT_EQ(w.CoverPoints.size(), 3u);
    EXPECT_EQ(w.CoverPoints[0]->X, 10000);
    EXPECT_EQ(w.CoverPoints[0]->Y, 50);
    EXPECT_EQ(w.CoverPoints[2]->X, 1000000);
    // A crest at 100 m or beyond has no level ground after it.
    w.BackingFillSlope = 1.0f;
    OstrelGeometry::BuildBackfillProfile(w);
    EXPECT_EQ(w.CoverPoints.size(), 2u);
}

struct GroundCase
{
    const char* name;
    float toeBacking;
    float toeSlope;
    std::vector<std::pair<double, double>> points;
};

void PrintTo(const GroundCase& c, std::ostream* os)
{
    *os << c.name;
}

class FoundationGround : public ::testing::TestWithParam<GroundCase>
{
};

TEST_P(FoundationGround, PointsOfTheStratum)
{
    OOstrel w;
    w.ToeBacking = GetParam().toeBacking;
    w.ToeSlope = GetParam().toeSlope;
    const auto points = OstrelGeometry::FoundationStratumPoints(w);
    ASSERT_EQ(points.size(), GetParam().points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].X, LengthToFixed(GetParam().points[i].first)) << "point " << i;
        EXPECT_EQ(points[i].Y, LengthToFixed(GetParam().points[i].second)) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoundationGround,
    ::testing::Values(GroundCase{"NoBerm", 0.0f, 45.0f, {{-100, -100}, {0, 0}, {100, 0}}},
                      GroundCase{"BermOf5m", 5.0f, 45.0f, {{-100, -95}, {-5, 0}, {0, 0}, {100, 0}}},
                      GroundCase{"BermBeyond100m", 120.0f, 30.0f, {{-100, 0}, {-100, 0}, {0, 0}, {100, 0}}}),
    [](const ::testing::TestParamInfo<GroundCase>& info) { return std::string(info.param.name); });

// The surcharge lies behind the wall, on the side its fill is, whichever way
// the wall faces.
TEST(OstrelGeometry, SurchargeOnTheFillSide)
{
    for (int side : {1, -1}) {
        OOstrel w = oneBlockWall(side);
        w.Abscissa = 10.0f;
        w.LoadBacking = 2.0f;
        w.LoadLength = 3.0f;
        OPressure load;
        OstrelGeometry::PlaceSurcharge(w, 15000, load);
        SCOPED_TRACE(side);
        const qint32 near = 100000 + side * (15000 + 20000);
        const qint32 far = near + side * 30000;
        EXPECT_EQ(load.FromX, std::min(near, far));
        EXPECT_EQ(load.ToX, std::max(near, far));
    }
}

TEST(OstrelGeometry, MechanicalHeight)
{
    struct Case
    {
        float h, hb, db, beta;
        double expected;
    };
    for (const Case& c : {Case{6, 1, 0, 0, 6.0}, Case{6, 1, 2, 30, 6.0}, Case{6, 1, 0, 45, 7.0},
                          Case{6, 3, 1, 20, 6.327}}) {
        OOstrel w;
        w.WallHeight = c.h;
        w.BackingFillHeight = c.hb;
        w.BackingFillBacking = c.db;
        w.BackingFillSlope = c.beta;
        EXPECT_NEAR(OstrelGeometry::ComputeMechanicalHeight(w), c.expected, 1e-3)
            << "H " << c.h << " Hb " << c.hb << " Db " << c.db << " beta " << c.beta;
    }
}

} // namespace
