#include "model/OBlock.h"
#include "model/OForce.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/OOstrel.h"
#include "model/OPoint.h"
#include "model/OPressure.h"
#include "model/OStrata.h"
#include "model/OWater.h"
#include "model/OstrelHitTest.h"
#include "model/QuadHitTest.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace {

std::vector<OPoint> PointsOf(const OPointList& list)
{
    std::vector<OPoint> points;
    for (const auto& p : list)
        points.push_back(*p);
    return points;
}

void AddPoints(OPointList& list)
{
    list.push_back(std::make_unique<OPoint>(-10000, 1, 2, 3));
    list.push_back(std::make_unique<OPoint>(0, 4));
    list.push_back(std::make_unique<OPoint>(25000, 5, INT_MIN, 9));
}

// Mirrors `object` twice and checks that `state` gives what it gave before.
template <class T, class State>
void ExpectMirrorTwiceIsIdentity(T& object, State state, const char* what)
{
    const auto before = state(object);
    object.Mirror();
    EXPECT_NE(state(object), before) << what << ": the first mirror changed nothing";
    object.Mirror();
    EXPECT_EQ(state(object), before) << what;
}

} // namespace

TEST(Mirror, TwiceGivesBackEveryObjectKind)
{
    OPoint point(-1234, 5, 6, 7);
    ExpectMirrorTwiceIsIdentity(
        point, [](const OPoint& p) { return p; }, "point");

    OWater water;
    AddPoints(water.Points);
    ExpectMirrorTwiceIsIdentity(
        water, [](const OWater& w) { return PointsOf(w.Points); }, "water");

    OStrata strata;
    AddPoints(strata.Points);
    ExpectMirrorTwiceIsIdentity(
        strata, [](const OStrata& s) { return PointsOf(s.Points); }, "stratum");

    OPressure pressure; // start beyond end: kept as given
    pressure.FromX = 3000;
    pressure.ToX = 1000;
    pressure.Slope = 12.5f;
    ExpectMirrorTwiceIsIdentity(
        pressure, [](const OPressure& p) { return std::tuple(p.FromX, p.ToX, p.Slope); },
        "surcharge");

    OForce force;
    force.X = -2500;
    force.Slope = 30.0f;
    ExpectMirrorTwiceIsIdentity(
        force, [](const OForce& f) { return std::pair(f.X, f.Slope); }, "force");

    OGabion course;
    course.Corners = {QPoint(0, 0), QPoint(20000, 0), QPoint(20100, 10000), QPoint(100, 10000)};
    ExpectMirrorTwiceIsIdentity(
        course, [](const OGabion& g) { return g.Corners; }, "course");

    OGabionWall wall;
    wall.Gabions.push_back(std::make_unique<OGabion>(course));
    AddPoints(wall.CoverPoints);
    ExpectMirrorTwiceIsIdentity(
        wall,
        [](const OGabionWall& w) {
            return std::tuple(w.Side, w.Gabions[0]->Corners, PointsOf(w.CoverPoints));
        },
        "gabion wall");

    for (int side : {1, -1, 0}) {
        OBlock block;
        block.Side = side;
        block.Corners = {QPoint(-1000, 0), QPoint(50000, 0), QPoint(52000, 80000),
                         QPoint(1000, 80000)};
        AddPoints(block.ExcavationPoints);
        ExpectMirrorTwiceIsIdentity(
            block,
            [](const OBlock& b) {
                return std::tuple(b.Side, b.Corners, b.SymmetricMirrored,
                                  PointsOf(b.ExcavationPoints));
            },
            "block wall");
    }

    OOstrel ostrel;
    ostrel.WallSide = -1;
    ostrel.CornersA = {QPoint(10, 0), QPoint(40000, 0), QPoint(40000, 60000), QPoint(10, 60000)};
    ostrel.CornersB = {QPoint(20000, 60000), QPoint(20000, 90000), QPoint(1, 2), QPoint(3, 4)};
    ExpectMirrorTwiceIsIdentity(
        ostrel, [](const OOstrel& o) { return std::tuple(o.WallSide, o.CornersA, o.CornersB); },
        "Ostrel wall");
}

// A symmetric block wall keeps its corner roles: face and back exchange, the
// ordinates stay with their roles, and the excavation turns about x = 0.
TEST(Mirror, SymmetricBlockWallExchangesFaceAndBack)
{
    OBlock block;
    block.Side = 0;
    block.Corners = {QPoint(-20000, 0), QPoint(30000, 100), QPoint(31000, 50000),
                     QPoint(-21000, 50100)};
    block.ExcavationPoints.push_back(std::make_unique<OPoint>(5000, 7, INT_MIN, 0));
    block.Mirror();
    const std::array<QPoint, 4> expected = {QPoint(-30000, 0), QPoint(20000, 100),
                                            QPoint(21000, 50000), QPoint(-31000, 50100)};
    EXPECT_EQ(block.Corners, expected);
    EXPECT_EQ(block.SymmetricMirrored, 1);
    EXPECT_EQ(block.Side, 0);
    EXPECT_EQ(block.ExcavationPoints[0]->X, -5000);

    OOstrel symmetric;
    symmetric.WallSide = 0;
    symmetric.CornersA[1] = QPoint(40000, 0);
    symmetric.Mirror();
    EXPECT_EQ(symmetric.CornersA[1], QPoint(40000, 0)) << "a wall of side 0 is not turned";
}

// One table for the strict inside test of a course c1 c2 c3 c4: a leaning
// quadrilateral (0, 0) (20000, 0) (20100, 10000) (100, 10000).
TEST(HitTest, StrictlyInsideAQuadrilateral)
{
    OGabion course;
    course.Corners = {QPoint(0, 0), QPoint(20000, 0), QPoint(20100, 10000), QPoint(100, 10000)};
    const auto& c = course.Corners;
    struct Case
    {
        const char* what;
        QPoint p;
        bool inside;
    };
    const Case cases[] = {
        {"middle of the base", QPoint(10000, 0), false},
        {"middle of the back", QPoint(20050, 5000), false},
        {"middle of the top", QPoint(10100, 10000), false},
        {"middle of the face", QPoint(50, 5000), false},
        {"corner 1", c[0], false},
        {"corner 2", c[1], false},
        {"corner 3", c[2], false},
        {"corner 4", c[3], false},
        {"crossing of the diagonals", QPoint(10050, 5000), true},
        {"on the diagonal 2-4", QPoint(15025, 2500), true},
        {"on the diagonal 1-3", QPoint(5025, 2500), true},
        {"diagonal 1-3 beyond corner 3", QPoint(40200, 20000), false},
        {"diagonal 1-3 beyond corner 1", QPoint(-20100, -10000), false},
        {"diagonal 2-4 beyond corner 4", QPoint(-19800, 20000), false},
        {"diagonal 2-4 beyond corner 2", QPoint(39900, -10000), false},
        {"base line beyond corner 2", QPoint(30000, 0), false},
        {"one unit above the base", QPoint(10000, 1), true},
        {"one unit below the base", QPoint(10000, -1), false},
        {"one unit inside the face", QPoint(101, 9999), true},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(QuadStrictlyContains(c[0], c[1], c[2], c[3], k.p), k.inside) << k.what;
        EXPECT_EQ(course.Contains(k.p), k.inside) << k.what;
    }
}

// Ostrel walls with their corners derived as the project import derives them
// (side +1, height 6 m, batter o = 600 units): two blocks of 5 m over 4 m layers
// with the step at 3 m; three blocks of 5 m, 4 m and 3 m layers with steps at
// 2 m and 4 m.
TEST(HitTest, OstrelWallOfOneToThreeBlocks)
{
    using Quad = std::array<QPoint, 4>;
    const Quad one = {QPoint(0, 0), QPoint(50000, 0), QPoint(50600, 60000), QPoint(600, 60000)};
    const Quad twoA = {QPoint(0, 0), QPoint(40000, 0), QPoint(50600, 60000), QPoint(600, 60000)};
    const Quad twoB = {QPoint(40000, 0), QPoint(40000, 0), QPoint(40600, 30000),
                       QPoint(50000, 30000)};
    const Quad threeA = {QPoint(0, 0), QPoint(30000, 0), QPoint(50600, 60000), QPoint(600, 60000)};
    const Quad threeB = {QPoint(30600, 20000), QPoint(40000, 20000), QPoint(40600, 40000),
                         QPoint(50000, 40000)};
    struct Case
    {
        const char* what;
        const Quad& a;
        const Quad& b;
        int blocks;
        QPoint p;
        bool inside;
    };
    const Case cases[] = {
        {"one block: inside", one, one, 1, QPoint(25000, 30000), true},
        {"one block: middle of the back", one, one, 1, QPoint(50300, 30000), false},
        {"two blocks: lower block", twoA, twoB, 2, QPoint(20000, 10000), true},
        {"two blocks: upper block at the back", twoA, twoB, 2, QPoint(48000, 45000), true},
        {"two blocks: under the step", twoA, twoB, 2, QPoint(45000, 10000), false},
        {"two blocks: middle of the step", twoA, twoB, 2, QPoint(45300, 30000), false},
        {"two blocks: middle of the lower back", twoA, twoB, 2, QPoint(40300, 15000), false},
        {"two blocks: line between the blocks", twoA, twoB, 2, QPoint(20600, 45000), true},
        {"two blocks: middle of the face", twoA, twoB, 2, QPoint(300, 30000), false},
        {"three blocks: lowest block", threeA, threeB, 3, QPoint(15000, 10000), true},
        {"three blocks: under the lower step", threeA, threeB, 3, QPoint(33000, 10000), false},
        {"three blocks: middle block", threeA, threeB, 3, QPoint(35000, 30000), true},
        {"three blocks: under the upper step", threeA, threeB, 3, QPoint(44000, 30000), false},
        {"three blocks: upper block", threeA, threeB, 3, QPoint(45000, 50000), true},
        {"three blocks: line between the blocks", threeA, threeB, 3, QPoint(15600, 40000), true},
        {"three blocks: middle of the top", threeA, threeB, 3, QPoint(25600, 60000), false},
        // The wall's own back faces and steps: outside, so that removing what
        // lies inside the wall keeps them.
        {"three blocks: middle of the lowest back", threeA, threeB, 3, QPoint(30300, 10000), false},
        {"three blocks: middle of the lower step", threeA, threeB, 3, QPoint(35300, 20000), false},
        {"three blocks: middle of the middle back", threeA, threeB, 3, QPoint(40300, 30000), false},
        {"three blocks: middle of the upper step", threeA, threeB, 3, QPoint(45300, 40000), false},
        {"no blocks", one, one, 0, QPoint(25000, 30000), false},
        {"four blocks", one, one, 4, QPoint(25000, 30000), false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(OstrelContains(k.a, k.b, k.blocks, k.p), k.inside) << k.what;
}
