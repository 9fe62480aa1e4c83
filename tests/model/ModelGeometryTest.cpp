#include "model/OForce.h"
#include "model/OGabionWall.h"
#include "model/OPoint.h"
#include "model/OPressure.h"
#include "model/OWater.h"
#include "model/QuadHitTest.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>

namespace {

using Corners = std::array<QPoint, 4>;

struct Course
{
    float width, height, backing;
};

OGabionWall makeWall(std::initializer_list<Course> courses, int side = 1, float tilt = 0.0f,
                     float originX = 0.0f, float originY = 0.0f)
{
    OGabionWall wall;
    wall.Side = side;
    wall.Tilt = tilt;
    wall.OriginX = originX;
    wall.OriginY = originY;
    for (const Course& c : courses)
        wall.Gabions.push_back(std::make_unique<OGabion>(c.width, c.height, c.backing));
    return wall;
}

} // namespace

TEST(GabionCorners, CoursesOfAnUprightWall)
{
    struct Case
    {
        const char* what;
        int side;
        std::vector<Course> courses;
        std::vector<Corners> corners;
    };
    const Case cases[] = {
        {"one course, leaned to 1 % of its height",
         1,
         {{2, 1, 0}},
         {{QPoint(0, 0), QPoint(20000, 0), QPoint(20100, 10000), QPoint(100, 10000)}}},
        {"the same wall mirrored",
         -1,
         {{2, 1, 0}},
         {{QPoint(0, 0), QPoint(-20000, 0), QPoint(-20100, 10000), QPoint(-100, 10000)}}},
        {"the course above starts shifted by the lean below",
         1,
         {{2, 1, 0}, {1.5, 0.5, 0.5}},
         {{QPoint(0, 0), QPoint(20000, 0), QPoint(20100, 10000), QPoint(100, 10000)},
          {QPoint(5100, 10000), QPoint(20100, 10000), QPoint(20150, 15000), QPoint(5150, 15000)}}},
        {"mirrored stack",
         -1,
         {{2, 1, 0}, {1.5, 0.5, 0.5}},
         {{QPoint(0, 0), QPoint(-20000, 0), QPoint(-20100, 10000), QPoint(-100, 10000)},
          {QPoint(-5100, 10000), QPoint(-20100, 10000), QPoint(-20150, 15000),
           QPoint(-5150, 15000)}}},
    };
    for (const Case& c : cases) {
        OGabionWall wall;
        wall.Side = c.side;
        for (const Course& course : c.courses)
            wall.Gabions.push_back(
                std::make_unique<OGabion>(course.width, course.height, course.backing));
        ASSERT_TRUE(wall.ComputeCorners().ok()) << c.what;
        for (size_t i = 0; i < c.corners.size(); ++i)
            EXPECT_EQ(wall.Gabions[i]->Corners, c.corners[i]) << c.what << ", course " << i;
    }
}

TEST(GabionCorners, TiltedWall)
{
    // Tilt 6 degrees: the face leans by sin(6 deg) = 10.45 cm per metre, more
    // than the 1 % minimum, so nothing is shifted.
    OGabionWall wall = makeWall({{2, 1, 0}, {1, 1, 0.5}}, 1, 6.0f, 1.0f, -2.0f);
    ASSERT_TRUE(wall.ComputeCorners().ok());
    const double a = 6.0 * 4.0 * std::atan(1.0) / 180.0;
    auto at = [&](double u, double v) {
        return QPoint(LengthToFixed(1.0 + u * std::cos(a) + v * std::sin(a)),
                      LengthToFixed(-2.0 + v * std::cos(a) - u * std::sin(a)));
    };
    const Corners first = {at(0, 0), at(2, 0), at(2, 1), at(0, 1)};
    const Corners second = {at(0.5, 1), at(1.5, 1), at(1.5, 2), at(0.5, 2)};
    EXPECT_EQ(wall.Gabions[0]->Corners, first);
    EXPECT_EQ(wall.Gabions[1]->Corners, second);
    EXPECT_EQ(first[3].x() - first[0].x(), 1045);

    // Mirrored, the wall leans the other way, symmetric about the origin's x.
    OGabionWall mirrored = makeWall({{2, 1, 0}}, -1, 6.0f);
    ASSERT_TRUE(mirrored.ComputeCorners().ok());
    EXPECT_EQ(mirrored.Gabions[0]->Corners[3], QPoint(-1045, 9945));
    EXPECT_EQ(mirrored.Gabions[0]->Corners[1], QPoint(-19890, -2091));
}

TEST(GabionCorners, ValuesOutsideTheFixedRangeAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    OGabionWall walls[] = {
        makeWall({{2, 1, 0}}, 1, 0.0f, 3.0e5f), // origin beyond 214 km
        makeWall({{2, 1, 0}, {nan, 1, 0}}),     // a width that is no number
        makeWall({{2, 1, 0}, {2, 1e30f, 0}}),   // a height beyond any lean
        makeWall({{2, 1, 0}}, 1, std::numeric_limits<float>::infinity()),
    };
    for (OGabionWall& wall : walls) {
        wall.Gabions[0]->Corners[0] = QPoint(7, 7);
        const Result<void> result = wall.ComputeCorners();
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, Error::OutOfRange);
        // Nothing was changed.
        EXPECT_EQ(wall.Gabions[0]->Corners[0], QPoint(7, 7));
        EXPECT_EQ(wall.Gabions[0]->Corners[1], QPoint(0, 0));
    }
}

TEST(GabionCorners, HitTestOfACourse)
{
    OGabionWall wall = makeWall({{2, 1, 0}});
    ASSERT_TRUE(wall.ComputeCorners().ok());
    const OGabion& course = *wall.Gabions[0];
    const Corners& c = course.Corners;
    for (int i = 0; i < 4; ++i) {
        const QPoint a = c[i];
        const QPoint b = c[(i + 1) % 4];
        EXPECT_FALSE(course.Contains((a + b) / 2)) << "edge " << i;
        EXPECT_FALSE(course.Contains(a)) << "corner " << i;
    }
    // Crossing of the diagonals (20100 / 2, 10000 / 2 along 0-2 and 1-3).
    EXPECT_TRUE(course.Contains(QPoint(10050, 5000)));
    EXPECT_TRUE(course.Contains(QPoint(100, 5000)));
    EXPECT_FALSE(course.Contains(QPoint(50, 5000)));
    // Beyond a corner on the extension of a diagonal.
    EXPECT_FALSE(course.Contains(QPoint(40200, 20000)));
    EXPECT_FALSE(course.Contains(QPoint(-20100, -10000)));
}

TEST(GabionCorners, HitTestAtTheEndsOfTheFixedRange)
{
    const QPoint a(-2147483647, -2147483647), b(2147483647, -2147483647), c(2147483647, 2147483647),
        d(-2147483647, 2147483647);
    EXPECT_TRUE(QuadStrictlyContains(a, b, c, d, QPoint(0, 0)));
    EXPECT_TRUE(QuadStrictlyContains(a, b, c, d, QPoint(2147483646, -2147483646)));
    EXPECT_FALSE(QuadStrictlyContains(a, b, c, d, QPoint(2147483647, 0)));
    EXPECT_FALSE(QuadStrictlyContains(a, b, c, d, QPoint(INT_MIN, 0)));
}

TEST(ModelMirror, LinesAndLoads)
{
    OWater water;
    water.Points.push_back(std::make_unique<OPoint>(-10000, 1, 2, 3));
    water.Points.push_back(std::make_unique<OPoint>(5000, 4));
    water.Points.push_back(std::make_unique<OPoint>(20000, 5));
    water.Mirror();
    ASSERT_EQ(water.Points.size(), 3u);
    EXPECT_EQ(*water.Points[0], OPoint(-20000, 5));
    EXPECT_EQ(*water.Points[1], OPoint(-5000, 4));
    EXPECT_EQ(*water.Points[2], OPoint(10000, 1, 2, 3));
    water.Mirror();
    EXPECT_EQ(*water.Points[0], OPoint(-10000, 1, 2, 3));
    EXPECT_EQ(*water.Points[2], OPoint(20000, 5));

    OPressure pressure;
    pressure.FromX = 1000;
    pressure.ToX = 3000;
    pressure.Slope = 5.0f;
    pressure.Mirror();
    EXPECT_EQ(pressure.FromX, -3000);
    EXPECT_EQ(pressure.ToX, -1000);
    EXPECT_EQ(pressure.Slope, -5.0f);

    OForce force;
    force.X = 2500;
    force.Slope = 30.0f;
    force.HeadY = 700;
    force.Mirror();
    EXPECT_EQ(force.X, -2500);
    EXPECT_EQ(force.Slope, -30.0f);
    EXPECT_EQ(force.HeadY, 700);

    // An absent abscissa has no negative: it stays absent.
    OPoint absent(INT_MIN, 0);
    absent.Mirror();
    EXPECT_EQ(absent.X, INT_MIN);
}

TEST(ModelMirror, GabionWall)
{
    OGabionWall wall = makeWall({{2, 1, 0}, {1, 1, 0.5}}, 1, 0.0f, 2.0f);
    wall.CoverPoints.push_back(std::make_unique<OPoint>(10000, 0));
    ASSERT_TRUE(wall.ComputeCorners().ok());
    const OGabionWall original(wall);
    wall.Mirror();
    EXPECT_EQ(wall.Side, -1);
    EXPECT_EQ(wall.OriginX, 2.0f);
    EXPECT_EQ(*wall.CoverPoints[0], OPoint(10000, 0));
    for (size_t i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(wall.Gabions[i]->Corners[k], QPoint(-original.Gabions[i]->Corners[k].x(),
                                                          original.Gabions[i]->Corners[k].y()));
}

TEST(PointArithmetic, RelativePoints)
{
    const OPoint corner(10000, 2000, INT_MIN, 0);
    EXPECT_EQ(corner + OPoint(500, 300, INT_MIN, 1), OPoint(10500, 2300, INT_MIN, 1));
    EXPECT_EQ(corner.AddMirrored(OPoint(500, 300)), OPoint(9500, 2300));
    EXPECT_EQ(OPoint(1, 1, 5, 0) + OPoint(1, 1, 6, 0), OPoint(2, 2, 11, 0));
    // Sums beyond the range stop at its ends instead of wrapping.
    EXPECT_EQ(OPoint(2147483647, -2147483647) + OPoint(1, -1), OPoint(2147483647, -2147483647));
    EXPECT_EQ(OPoint(-2147483647, 0).AddMirrored(OPoint(5, 0)).X, -2147483647);
}
