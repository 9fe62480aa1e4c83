#pragma once

#include "Deck.h"
#include "Section.h"

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace solver {

// The water pressing on a wall from outside, read once for the wall as built
// (WallCheck::readWater): the wall check and every plane of the block sliding check sum what of
// it stands in front of their back.
struct WallWater
{
    // The water against one face, from its foot to its head: its push toward the back, its
    // push down, and their moment about `about`, per metre run.
    struct Face
    {
        Point foot, head;
        double horizontal = 0.0, vertical = 0.0, moment = 0.0;
    };
    std::vector<Face> faces;
    Point about;
    // The free water standing on the ground over the wall, in strips `width` wide from `from`
    // (the wall check's strips, across the body in front of the wall's chord; each check takes
    // those whose ground is the top in front of its own chord): each with the ground under its
    // water, the water's weight and its centre, and the push toward the toe of the water on a
    // top tilted back with its moment about y = 0. A strip beside a face, or with no water
    // over its ground, is dry.
    struct Strip
    {
        double x = 0.0, ground = 0.0, weight = 0.0, y = 0.0, push = 0.0, moment = 0.0;
        bool wet = false;
    };
    double from = 0.0, width = 0.0;
    std::vector<Strip> strips;
};

// A wall as the deck gives it: the base from the toe (first box) to the heel (second box),
// and the back line from the heel up to the ground (the given surface of the deck). The wall
// body is the part of the section above the base and in front of the back line.
struct WallShape
{
    Point toe;
    Point heel;
    std::vector<Point> back; // from the heel to the top of the back, on the ground
    // A gabion wall's thrust acts on the chord from the heel to the back corner of its top
    // course, which its back line need not pass through.
    bool hasCourseCorner = false;
    // A gabion wall: its body is its courses, all of one fill.
    bool gabion = false;
    // How far back the wall reaches where its back line need not show it (the furthest
    // corner of a gabion wall's courses, read with them, or of a block wall's fills, read
    // with its blocks); -1e30 for none.
    double rear = -1e30;
    Point courseCorner;
    // A block wall's blocks as built, read once (WallCheck::readBlocks): their soils, the
    // lowest block's then each block standing on it whose soil differs, lowest first; the
    // water in front presses on their faces.
    std::vector<int> blocks;
    // The boundaries of those fills rising steeper than 45 degrees with a fill below them,
    // each from its foot to its head, in the section's order, read with them: the blocks'
    // faces where they stand in front of the back (a back has the retained soil below it, a
    // block's top is flatter).
    std::vector<std::pair<Point, Point>> blockFaces;
    // Level of the top of the blocks' face (NaN where not read): the equivalent backslope
    // is measured from it.
    double faceTop = std::numeric_limits<double>::quiet_NaN();
    // The soils of the wall's body where they are its blocks' (empty: its own soils are
    // sampled, a plane through the fill).
    std::vector<int> fills;
    // A block wall as built whose back line ends with the 1 mm stub up to the ground above
    // the top of its face (the top of the back is the point below the stub).
    bool backStub = false;
    // A gabion wall's courses as built, from the lowest, each the closed outline of one
    // course (WallCheck::readCourses); empty where the section does not show them, and then
    // `faceless` where a course's face is missing (not only its back).
    std::vector<std::vector<Point>> courses;
    bool faceless = false;
    // The water on its faces and over its tops, read once and kept by the run that reads it
    // (null: each check reads it).
    const WallWater* water = nullptr;
    const Point& top() const { return back.back(); }
    // The point `above` m over the middle of the base: inside the lowest course or block,
    // whose bottom the base is.
    Point overBaseMiddle(double above) const
    {
        return {0.5 * (toe.x + heel.x), 0.5 * (toe.y + heel.y) + above};
    }
    // The top of the chord the thrust acts on.
    const Point& thrustTop() const { return hasCourseCorner ? courseCorner : back.back(); }
    double baseLength() const;
};

// Weight of the wall body and its centre, per metre run.
struct BodyWeight
{
    double weight = 0.0;
    double x = 0.0;
    double y = 0.0;
    // This and `other` taken together (sign 1) or `other`, a part of this, taken out of it
    // (sign -1): the weight and its centre. This unchanged where no weight is left.
    BodyWeight with(const BodyWeight& other, double sign = 1.0) const
    {
        BodyWeight sum;
        sum.weight = weight + sign * other.weight;
        if (!(sum.weight > 0.0))
            return *this;
        sum.x = (weight * x + sign * other.weight * other.x) / sum.weight;
        sum.y = (weight * y + sign * other.weight * other.y) / sum.weight;
        return sum;
    }
};

// A gabion wall weighed by its courses: the body, and the retained soil standing on its steps.
struct CourseWeights
{
    BodyWeight body;
    BodyWeight steps;
};

class WallBody
{
public:
    // Reads the wall from the boxes and the given surface of a wall deck; false with a
    // reason when the deck does not describe one.
    static bool shape(const Deck& deck, WallShape& wall, std::string& reason);
    // The first box section of the kind asked for (BLOCK2 when second), else the first one;
    // null when the deck has none. The order of the two differs between the deck kinds.
    static const BlockBoxes* boxes(const Deck& deck, bool second);
    // Integrates the soils of the section over the body (what lies in front of the back
    // line) in vertical strips.
    static BodyWeight weigh(const Section& section, const WallShape& wall);

    // The runs of a wall's body in the vertical at x, from the lowest, each from its foot to
    // its top: the crossings of its courses' outlines, or its blocks' fills.
    using Runs = std::function<void(double x, std::vector<std::pair<double, double>>& runs)>;
    // The retained soil standing on a wall's steps, one rule for courses and blocks: in each
    // strip in front of `inFront` (a wall's outline: the chord from the heel to the top of the
    // back, behind which the soil is the thrust's wedge, or the back line), what lies on a run
    // of the body, from its top up to the next run above or up to `capped` (the top of the
    // wall's own soils), and is none of the wall's own soils (`own`). Soil with no run below
    // it (under a back or an overhang behind the heel, or under the lowest run) rests on the
    // ground, not on the wall. Where the section gives the wall's own soil there (the wedge
    // under a course's back leaning over the backfill, which it draws as the fill's), that
    // layer is weighed as the soil lying at the same levels in the strip right behind the body
    // (behind the abscissa `behind`, its rearmost point). The strips run from x0 to x1.
    static BodyWeight onSteps(const Section& section, const std::vector<Point>& inFront, double x0,
                              double x1, const Runs& runs, const std::vector<int>& own,
                              double capped, double behind);
    // The least and the greatest abscissa of an outline.
    static std::pair<double, double> extent(const std::vector<Point>& polygon);
    // The outline of what lies in front of the chord from the heel to `top`.
    static std::vector<Point> chordOutline(const WallShape& wall, const Point& top);
    static std::vector<Point> outline(const WallShape& wall);
    static void crossings(const std::vector<Point>& polygon, double x, std::vector<double>& ys);

    // A gabion wall weighed by its courses (each the closed outline of one course): the body,
    // the courses with the soil above the level `capped` (the top of the courses) in front of
    // the chord from the heel to the top of the back (a buried top, which the wall carries);
    // and apart, the soil standing on its steps (onSteps, the courses its runs).
    static CourseWeights weighCourses(const Section& section, const WallShape& wall,
                                      const std::vector<std::vector<Point>>& courses,
                                      const std::vector<int>& own, double capped);
    // Free water standing on the wall: above the ground, where the water table stands above
    // it, over the strips of the body in front of the chord from the heel to the top of the
    // back (on the wall's top and on its steps; behind the chord it stands on the wedge, and
    // beside a face, ground steeper than 45 degrees, it is the water in front of the wall).
    // Its weight and centre, per metre run. The water presses normal to the ground it stands
    // on: where that falls toward the back (the tops of courses tilted back) it also pushes
    // the wall toward its toe; `push`, where given, takes that force (kN/m, toward the toe)
    // and its moment about y = 0 (kN m/m).
    struct Push
    {
        double force = 0.0, moment = 0.0;
    };
    // `front`: the wall's face from the toe up (each piece from its foot to its head); the
    // ground in front of it, over a buried toe, is the ground in front of the wall.
    // Where the wall's water was read (WallShape::water), its strips are summed: those in
    // front of this wall's chord, a strip the chord's end falls in, or one the wall's strips do
    // not reach, read afresh over its part in front.
    static BodyWeight freeWater(const Section& section, const WallShape& wall,
                                Push* push = nullptr,
                                const std::vector<std::pair<Point, Point>>& front = {});
    // The strips of the free water over the wall, in front of its chord, into `water`.
    static void readFreeWater(const Section& section, const WallShape& wall, WallWater& water);

private:
    // The free water over the ground of the strip `width` wide about x, whichever wall it
    // stands on; `split`: how many times the strip was halved to find where a face meets a top.
    static WallWater::Strip waterStrip(const Section& section, double x, double width,
                                       int split = 0);
};

} // namespace solver
