#include "WallRun.h"

#include "NumberText.h"
#include "SlipSurface.h"
#include "SolverRun.h"
#include "SurfaceActions.h"
#include "WallGlobalSearch.h"
#include "Angles.h"

#include <algorithm>
#include <cmath>

namespace solver {

namespace {

constexpr int kMaxExits = 50; // exit points of a block sliding search

// tan(phi) / f as an angle; a factor that is not positive counts as 1.
double factoredAngle(double angle, double f)
{
    if (!(f > 0.0))
        f = 1.0;
    return std::atan(std::tan(angle * kDegree) / f) / kDegree;
}

double divided(double value, double f)
{
    return f > 0.0 ? value / f : value;
}

// The toe of a course whose base is buried. The deck's toe box of a course check lies where
// the course's face comes out of the ground, at the level of the course's front corner: over
// a face leaning back (a tilted wall) that is in front of the box, the nearest end of a
// boundary at the box's level (coordinates are written to 0.1 mm) with the course's fill
// above it and behind, at most the burial depth in front of the box (a face leaning back at
// most 1:1). The toe is that corner, as the wall check's toe box gives it.
void placeBuriedToe(const Deck& deck, const Section& section, WallShape& wall)
{
    constexpr double kLevel = 1e-4, kProbe = 0.05;
    double ground = 0.0;
    if (!section.groundAt(wall.toe.x, ground) || !(ground - wall.toe.y > 0.001))
        return;
    Column c;
    const Point middle = wall.overBaseMiddle(kProbe);
    if (!section.columnAt(middle.x, middle.y, c) || !section.soil(c.baseSoil))
        return;
    const int fill = c.baseSoil;
    const double reach = ground - wall.toe.y;
    double best = wall.toe.x;
    for (const auto& s : deck.section.segments)
        for (const Point p : {Point{s.x1, s.y1}, Point{s.x2, s.y2}}) {
            if (std::fabs(p.y - wall.toe.y) > kLevel || !(p.x < wall.toe.x - 1e-6) ||
                p.x < wall.toe.x - reach || (best < wall.toe.x && p.x <= best))
                continue;
            Column in;
            if (section.columnAt(p.x + kProbe, p.y + kProbe, in) && in.baseSoil == fill)
                best = p.x;
        }
    wall.toe.x = best;
}

} // namespace

double WallRun::option(const Deck& deck, std::size_t index)
{
    return index < deck.options.size() ? deck.options[index] : 0.0;
}

bool WallRun::prepare(const Deck& deck, const Section& section, WallShape& wall)
{
    std::string reason;
    if (section.empty())
        reason = "the deck holds no section";
    else if (WallBody::shape(deck, wall, reason)) {
        double g = 0.0;
        if (section.groundAt(wall.toe.x, g) && section.groundAt(wall.heel.x, g))
            return true;
        reason = "the wall base lies outside the section";
    }
    m_Out.error(kNotComputed, reason);
    return false;
}

void WallRun::printBackLine(const Deck& deck)
{
    // The document passes over the first surface of a wall check: it is the back line.
    m_Out.polyline(deck.surfaces.front().points, WallCheck::kLargestFactor);
}

void WallRun::printChecks(const WallShape& wall, const WallResult& r)
{
    m_Out.polyline({wall.toe, wall.heel}, r.slidingFs);
    m_Out.polyline({wall.toe, wall.heel, r.wedge}, r.overturningFs);
}

int WallRun::check(const Deck& deck)
{
    Section section(deck.section);
    WallShape wall;
    if (!prepare(deck, section, wall))
        return 1;
    bool gabion = deck.kindCode == 7;
    std::size_t at = gabion ? 2 : 0; // the check line follows the angle line of a gabion wall
    WallCheck checker(section, deck);
    wall.gabion = gabion;
    if (gabion) {
        wall.hasCourseCorner = checker.topCourseCorner(wall, wall.courseCorner);
        checker.readCourses(wall);
    }
    DeckSoil below;
    if (!checker.baseSoil(wall, below)) {
        m_Out.error(kNotComputed, "no soil below the wall base");
        return 1;
    }
    // The circles below the wall keep the deck's back line (the limits laid along it).
    const WallShape written = wall;
    WallInput in;
    if (!gabion) {
        // A block wall is read as built, from its blocks' fills: the back and the top of the
        // face, as the block sliding check takes them at the back of the block.
        if (!checker.readBlocks(wall)) {
            m_Out.error(kNotComputed, "the block has no fill above its base");
            return 1;
        }
    }
    // The water on its faces and tops, read once it is built.
    WallWater water;
    checker.readWater(wall, water);
    in.bearingMode = NumberText::clampToInt(option(deck, at), 0, 2);
    in.givenPressure = option(deck, at + 1);
    in.backAngle = checker.backInclination(wall);
    in.wallFriction = option(deck, at + 3);
    in.equivalentSlope = !gabion;
    in.baseFriction = factoredAngle(below.friction, gabion ? option(deck, 10) : 1.0);
    in.baseAdhesion = divided(below.cohesion, gabion ? option(deck, 11) : 1.0);
    Section foundation(deck.thrust);
    if (deck.hasThrustDeck && !foundation.empty())
        in.foundation = &foundation;
    WallResult r = checker.run(wall, in);
    if (!r.refused.empty()) {
        m_Out.error(kNotComputed, r.refused);
        return 1;
    }
    printBackLine(deck);
    printChecks(wall, r);
    int bearingId = WallGlobalSearch(deck, written).run(m_Out, 3);
    // The document takes a gabion wall's equivalent width in plan and divides it by the
    // cosine of the wall's tilt for the width along the base: the record gives it in plan.
    if (gabion && wall.baseLength() > 0.0)
        r.effectiveWidth *= std::fabs(wall.heel.x - wall.toe.x) / wall.baseLength();
    m_Out.wall(r, 1, 2, bearingId);
    return 0;
}

int WallRun::courses(const Deck& deck)
{
    Section section(deck.section);
    WallShape wall;
    if (!prepare(deck, section, wall))
        return 1;
    placeBuriedToe(deck, section, wall);
    WallInput in;
    in.baseFriction = option(deck, 2);
    in.baseAdhesion = option(deck, 3);
    in.wallFriction = option(deck, 5);
    WallCheck checker(section, deck);
    wall.gabion = true;
    wall.hasCourseCorner = checker.topCourseCorner(wall, wall.courseCorner);
    checker.readCourses(wall);
    WallWater water;
    checker.readWater(wall, water);
    in.backAngle = checker.backInclination(wall);
    // The courses above slide on the fill of the course below. A deck whose
    // option line gives no strength there (the course analyses ask for none)
    // takes the fill's own, as the section gives it (design values).
    DeckSoil fill;
    if (!(in.baseFriction > 0.0) && !(in.baseAdhesion > 0.0) && checker.baseSoil(wall, fill)) {
        in.baseFriction = fill.friction;
        in.baseAdhesion = fill.cohesion;
    }
    WallResult r = checker.run(wall, in);
    if (!r.refused.empty()) {
        m_Out.error(kNotComputed, r.refused);
        return 1;
    }
    printBackLine(deck);
    printChecks(wall, r);
    m_Out.progress(1);
    m_Out.course(r, 1, 2);
    return 0;
}

// The block in front of a back plane through (exitX, base level), leaning as the deck's back,
// slides on the base pushed by the thrust on that plane; the layers the plane cuts hold it by
// their anchorage behind the plane.
WallResult WallRun::slideTo(const Deck& deck, const Section& section, const WallCheck& checker,
                            const WallShape& block, double exitX, std::vector<Point>& surface) const
{
    double lean = std::tan(std::clamp(option(deck, 2), -60.0, 60.0) * kDegree);
    double base = block.toe.y + (block.heel.y - block.toe.y) * (exitX - block.toe.x) /
                                    (block.heel.x - block.toe.x);
    double rise = planeHeight(section, {exitX, base}, lean);
    WallResult r;
    if (!(rise > 0.01) || !(exitX - block.toe.x > 0.01))
        return r;
    WallShape part;
    part.toe = block.toe;
    part.heel = {exitX, base};
    // The block is loaded as its external check loads it: by the equivalent backslope from
    // the top of its face, the thrust parallel to it; the water in front presses on the
    // faces of its blocks. Its body is what the plane cuts off, sampled.
    part.blocks = block.blocks;
    part.blockFaces = block.blockFaces;
    part.faceTop = block.faceTop;
    // The water on the blocks' faces and over their tops, read once for the block: the plane
    // takes what of it stands in front of it.
    part.water = block.water;
    part.back = {part.heel, {exitX + rise * lean, base + rise}};
    WallInput in;
    in.baseFriction = option(deck, 0);
    in.baseAdhesion = option(deck, 1);
    in.backAngle = option(deck, 2);
    in.wallFriction = option(deck, 3);
    in.planeThroughFill = true;
    in.equivalentSlope = true;
    in.slidingOnly = true;
    r = checker.run(part, in);
    r.resisting += layerHold(deck, section, part);
    r.slidingFs = r.driving > 1e-9 ? std::min(r.resisting / r.driving, WallCheck::kLargestFactor)
                                   : WallCheck::kLargestFactor;
    surface = {part.toe, part.heel, r.wedge};
    return r;
}

// At the back of the block the plane is the block's back as the wall check (code 1) takes it,
// read from the blocks as built (WallCheck::readBlocks): the chord from the heel to the back
// top corner of the blocks' fills (an upper block overhanging the back included), on to the
// ground where it stands above that corner, pushed by the retained soil found behind it,
// never by the block's fill (a battered back, the 1 % lean of a placed block or an upper
// block overhanging the back leave the block's fill behind a vertical plane). The body keeps
// all the fill in front of the corner; the retained soil in front of the back line is no part
// of it. As in the wall check the thrust lies parallel to the equivalent backslope from the
// top of the face (the deck's wall friction is that of the planes through the fill), and no
// layer is cut.
bool WallRun::slideOnTheBack(const Deck& deck, const WallCheck& checker, const WallShape& block,
                             WallResult& r, std::vector<Point>& surface) const
{
    if (block.back.size() < 2)
        return false;
    if (!(block.top().y - block.heel.y > 0.01))
        return false;
    WallInput in;
    in.baseFriction = option(deck, 0);
    in.baseAdhesion = option(deck, 1);
    in.backAngle = checker.backInclination(block);
    in.wallFriction = 0.0;
    in.equivalentSlope = true;
    in.slidingOnly = true;
    r = checker.run(block, in);
    surface = {block.toe, block.heel, r.wedge};
    return true;
}

// Height of the plane from its foot up to the ground (bisection; 0 when the foot is not
// below the ground).
double WallRun::planeHeight(const Section& section, const Point& foot, double lean)
{
    auto below = [&](double t) {
        double g = foot.y;
        section.groundAt(foot.x + t * lean, g);
        return g - (foot.y + t) > 0.0;
    };
    double lo = 0.0, hi = 1.0;
    for (int k = 0; k < 40 && below(hi); ++k)
        hi *= 2.0;
    for (int k = 0; k < 60; ++k) {
        double mid = 0.5 * (lo + hi);
        (below(mid) ? lo : hi) = mid;
    }
    return lo;
}

// What the layers crossing the vertical through the heel of the part give: each the smaller
// of its rupture strength and the pull-out of its length behind.
double WallRun::layerHold(const Deck& deck, const Section& section, const WallShape& part)
{
    std::vector<Point> cut{part.toe, part.heel, {part.heel.x + 1e-4, part.top().y + 1e-3}};
    std::vector<LayerCapacity> layers;
    SurfaceActions(section, deck).layers(SlipSurface::polyline(cut), layers);
    double hold = 0.0;
    for (const auto& cap : layers)
        if (cap.cut)
            hold += cap.available();
    return hold;
}

int WallRun::sliding(const Deck& deck)
{
    Section section(deck.section);
    WallShape block;
    if (section.empty() || deck.blocks.empty()) {
        m_Out.error(kNotComputed, "a sliding deck needs its section and its boxes");
        return 1;
    }
    const BlockBoxes& firstBoxes = *WallBody::boxes(deck, false);
    const auto& boxes = firstBoxes.boxes;
    block.toe = {boxes[0][0], boxes[0][1]};
    // The exit box starts a third of the way from the face to the back of the block.
    double first = boxes[1][0];
    double back = std::max(boxes[1][2], block.toe.x + 3.0 * (first - block.toe.x));
    block.heel = {back, boxes[1][1]};
    if (!(back - block.toe.x > 0.01)) {
        m_Out.error(kNotComputed, "the block has no width");
        return 1;
    }
    // The back and the top of the face of the blocks as built. Without a fill above the base
    // the planes rise from the top of their own; without a back (no corner behind the toe)
    // the last plane is one like the others.
    const WallCheck checker(section, deck);
    checker.readBlocks(block);
    // The water on the blocks' faces and over the block's top, read once for every plane.
    WallWater water;
    checker.readWater(block, water);
    int count = std::clamp(firstBoxes.count, 1, kMaxExits);
    double bestFs = 1e30, bestDriving = 0.0, bestResisting = 0.0;
    int bestId = 0, id = 0;
    for (int k = 0; k <= count; ++k) {
        double x = first + (back - first) * k / count;
        std::vector<Point> surface;
        WallResult r;
        if (k < count || !slideOnTheBack(deck, checker, block, r, surface))
            r = slideTo(deck, section, checker, block, x, surface);
        m_Out.progress(k + 1);
        if (surface.empty())
            continue;
        m_Out.polyline(surface, r.slidingFs);
        ++id;
        if (r.slidingFs < bestFs) {
            bestFs = r.slidingFs;
            bestId = id;
            bestDriving = r.driving;
            bestResisting = r.resisting;
        }
    }
    if (bestId == 0) {
        m_Out.error(kNoSurface, "no sliding block between the boxes");
        return 1;
    }
    m_Out.sliding(bestFs, bestId, bestDriving, bestResisting);
    return 0;
}

} // namespace solver
