#include "model/OForce.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/OPoint.h"
#include "model/OPressure.h"
#include "model/OStrata.h"
#include "model/OWater.h"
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
