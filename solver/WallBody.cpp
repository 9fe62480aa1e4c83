#include "WallBody.h"

#include <algorithm>
#include <cmath>

namespace solver {
namespace {

constexpr int kStrips = 400;
constexpr int kLevels = 100;      // levels a strip is sampled at for the soils left out
constexpr double kMinSize = 0.01; // m: a base or back shorter than this is no wall
constexpr double kLevel = 1e-6;   // m: two ends of a line this close in height lie level

double distance(const Point& a, const Point& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Weights summed with their moments, for the centre of what was added.
struct WeightSum
{
    double weight = 0.0, mx = 0.0, my = 0.0;
    BodyWeight body() const
    {
        BodyWeight b;
        b.weight = weight;
        if (weight > 0.0) {
            b.x = mx / weight;
            b.y = my / weight;
        }
        return b;
    }
};

// Adds the soil of the section between the levels ya and yb of the column at `column`, a strip
// `width` wide, counted at the abscissa x. `behind`: the column of the strip right behind
// `column` (Section::columnBehind).
void addPiece(const Section& section, double column, double x, double ya, double yb, double width,
              WeightSum& to, bool behind = false)
{
    Column lo, hi;
    auto at = [&](double y, Column& c) {
        return behind ? section.columnBehind(column, y, c) : section.columnAt(column, y, c);
    };
    if (!(yb > ya) || !at(ya, lo) || !at(yb, hi))
        return;
    const double w = (lo.weight - hi.weight) * width;
    if (!(w > 0.0))
        return;
    to.weight += w;
    to.mx += w * x;
    to.my += (lo.weight * lo.centroid - hi.weight * hi.centroid) * width;
}

} // namespace

double WallShape::baseLength() const
{
    return distance(toe, heel);
}

const BlockBoxes* WallBody::boxes(const Deck& deck, bool second)
{
    for (const auto& b : deck.blocks)
        if (b.second == second)
            return &b;
    return deck.blocks.empty() ? nullptr : &deck.blocks.front();
}

bool WallBody::shape(const Deck& deck, WallShape& wall, std::string& reason)
{
    if (deck.blocks.empty() || deck.surfaces.empty()) {
        reason = "a wall deck needs its boxes and its back line";
        return false;
    }
    const auto& box = boxes(deck, false)->boxes;
    wall.toe = {box[0][0], box[0][1]};
    wall.heel = {box[1][0], box[1][1]};
    // The deck lists the back line by increasing x: from the toe (a block's) or the heel up
    // to the top when the back leans back, but from the top down to the heel where the back
    // is set back over the courses above the heel. The line rises from its foot, so it is
    // turned round when its last point lies below its first; the nearer end to the heel
    // decides only between ends at one level (a top nearer the heel than the toe, as over a
    // block lower than it is wide, is still the top).
    std::vector<Point> pts = deck.surfaces.front().points;
    if (pts.size() > 1) {
        const double fall = pts.front().y - pts.back().y;
        if (fall > kLevel || (std::fabs(fall) <= kLevel &&
                              distance(pts.back(), wall.heel) < distance(pts.front(), wall.heel)))
            std::reverse(pts.begin(), pts.end());
    }
    // The back line starts at its point nearest to the heel (the last one on ties: the line
    // may begin with a short stub beside the heel).
    std::size_t start = 0;
    for (std::size_t k = 1; k < pts.size(); ++k)
        if (distance(pts[k], wall.heel) <= distance(pts[start], wall.heel) + 1e-9)
            start = k;
    wall.back.assign(1, wall.heel);
    for (std::size_t k = start + 1; k < pts.size(); ++k)
        wall.back.push_back(pts[k]);
    if (!(wall.heel.x - wall.toe.x > kMinSize)) {
        reason = "the wall base has no width";
        return false;
    }
    if (wall.back.size() < 2 || !(wall.top().y - wall.heel.y > kMinSize)) {
        reason = "the wall has no back rising from its heel";
        return false;
    }
    return true;
}

std::vector<Point> WallBody::outline(const WallShape& wall)
{
    // Closed above the section, so that the ground cuts the body off at the top.
    double high = wall.top().y;
    for (const auto& p : wall.back)
        high = std::max(high, p.y);
    high += 1e4;
    // In front the body reaches to its face. A wall tilted forward (its base rising toward
    // the heel) has its face square to the base from the toe, leaning out over the ground in
    // front, up to the level of the top of the back; the ground below that face is no part of
    // the wall, whatever soil the section gives it. Otherwise the body ends at the toe's
    // vertical.
    const double b = wall.baseLength();
    const double rise = b > 0.0 ? (wall.heel.y - wall.toe.y) / b : 0.0;
    const double run = b > 0.0 ? (wall.heel.x - wall.toe.x) / b : 1.0;
    Point face = wall.toe;
    const double height = wall.top().y - wall.toe.y;
    const double lean = height * rise / run;
    if (rise > 0.0 && run > 0.0 && height > 0.0 && std::isfinite(wall.toe.x - lean))
        face = {wall.toe.x - lean, wall.top().y};
    std::vector<Point> polygon{wall.toe};
    polygon.insert(polygon.end(), wall.back.begin(), wall.back.end());
    polygon.push_back({wall.top().x, high});
    polygon.push_back({face.x, high});
    if (face.x < wall.toe.x)
        polygon.push_back(face);
    return polygon;
}

void WallBody::crossings(const std::vector<Point>& polygon, double x, std::vector<double>& ys)
{
    ys.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        if ((a.x <= x) == (b.x <= x))
            continue; // also skips vertical edges
        double t = (x - a.x) / (b.x - a.x);
        ys.push_back(a.y + t * (b.y - a.y));
    }
    std::sort(ys.begin(), ys.end());
}

BodyWeight WallBody::weigh(const Section& section, const WallShape& wall,
                           const std::vector<int>& leaveOut, double below,
                           const WallShape* within)
{
    auto polygon = outline(wall);
    const std::vector<Point> clip = within ? outline(*within) : std::vector<Point>{};
    std::vector<double> clipYs, both;
    double x0 = polygon.front().x, x1 = x0;
    for (const auto& p : polygon) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
    }
    double width = (x1 - x0) / kStrips;
    WeightSum body;
    std::vector<double> ys;
    double x = 0.0;
    // Adds the soil of the strip between two levels.
    auto add = [&](double ya, double yb) { addPiece(section, x, x, ya, yb, width, body); };
    // The soils left out, by number.
    std::vector<bool> isLeftOut;
    for (const int soil : leaveOut)
        if (soil >= 0) {
            isLeftOut.resize(std::max(isLeftOut.size(), static_cast<std::size_t>(soil) + 1));
            isLeftOut[static_cast<std::size_t>(soil)] = true;
        }
    auto leftOut = [&](double y) {
        Column c;
        return section.columnAt(x, y, c) && c.baseSoil >= 0 &&
               static_cast<std::size_t>(c.baseSoil) < isLeftOut.size() &&
               isLeftOut[static_cast<std::size_t>(c.baseSoil)];
    };
    for (int i = 0; i < kStrips; ++i) {
        x = x0 + (i + 0.5) * width;
        crossings(polygon, x, ys);
        if (within) {
            // The pieces of the strip inside both outlines.
            crossings(clip, x, clipYs);
            both.clear();
            for (std::size_t a = 0; a + 1 < ys.size(); a += 2)
                for (std::size_t c = 0; c + 1 < clipYs.size(); c += 2) {
                    const double lo = std::max(ys[a], clipYs[c]);
                    const double hi = std::min(ys[a + 1], clipYs[c + 1]);
                    if (hi > lo) {
                        both.push_back(lo);
                        both.push_back(hi);
                    }
                }
            ys.swap(both);
        }
        for (std::size_t k = 0; k + 1 < ys.size(); k += 2) {
            const double cap = std::clamp(below, ys[k], ys[k + 1]);
            if (leaveOut.empty() || !(cap > ys[k])) {
                add(ys[k], ys[k + 1]);
                continue;
            }
            add(cap, ys[k + 1]);
            // Below the cap the soils left out are passed over: the piece is sampled at
            // kLevels levels and each change of soil found to a micron.
            const double step = (cap - ys[k]) / kLevels;
            double from = ys[k];
            bool out = leftOut(ys[k] + 0.5 * step);
            for (int j = 1; j <= kLevels; ++j) {
                const bool next = j < kLevels && leftOut(ys[k] + (j + 0.5) * step);
                if (j < kLevels && next == out)
                    continue;
                double edge = cap;
                if (j < kLevels) {
                    double a = ys[k] + (j - 0.5) * step, b = a + step;
                    for (int n = 0; n < 40 && b - a > 1e-6; ++n) {
                        const double m = 0.5 * (a + b);
                        (leftOut(m) == out ? a : b) = m;
                    }
                    edge = 0.5 * (a + b);
                }
                if (!out)
                    add(from, edge);
                from = edge;
                out = next;
            }
        }
    }
    return body.body();
}

CourseWeights WallBody::weighCourses(const Section& section, const WallShape& wall,
                                    const std::vector<std::vector<Point>>& courses,
                                    const std::vector<int>& own, double capped)
{
    // In front of the chord from the heel to the top of the back: what the steps carry and,
    // above the top of the courses, what the wall carries.
    WallShape chord = wall;
    chord.back = {wall.heel, wall.thrustTop()};
    chord.hasCourseCorner = false;
    const std::vector<Point> inFront = outline(chord);
    double x0 = chord.back.back().x, x1 = x0;
    for (const auto& p : inFront)
        x0 = std::min(x0, p.x);
    for (const auto& course : courses)
        for (const auto& p : course) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
        }
    CourseWeights w;
    if (!(x1 > x0))
        return w;
    const double width = (x1 - x0) / kStrips;
    const double behind = x1; // the retained soil, in the strip right behind the courses
    WeightSum body, steps;
    std::vector<double> ys, ahead;
    double x = 0.0;
    auto add = [&](double ya, double yb, WeightSum& to) {
        addPiece(section, x, x, ya, yb, width, to);
    };
    std::vector<std::pair<double, double>> spans;
    for (int i = 0; i < kStrips; ++i) {
        x = x0 + (i + 0.5) * width;
        spans.clear();
        for (const auto& course : courses) {
            crossings(course, x, ys);
            for (std::size_t k = 0; k + 1 < ys.size(); k += 2) {
                add(ys[k], ys[k + 1], body);
                spans.emplace_back(ys[k], ys[k + 1]);
            }
        }
        std::sort(spans.begin(), spans.end());
        crossings(inFront, x, ahead);
        for (std::size_t k = 0; k + 1 < ahead.size(); k += 2) {
            // Above the top of the courses: a buried top, which the wall carries.
            add(std::max(ahead[k], capped), ahead[k + 1], body);
            // On the steps: what lies on a course, between it and the course above (under a
            // back leaning over the backfill, or an overhang, the soil still rests on the
            // course below) or above the highest one, below the top of the courses. What has
            // no course below it rests on the ground.
            for (std::size_t j = 0; j < spans.size(); ++j) {
                const double from = std::max(spans[j].second, ahead[k]);
                const double to = std::min({j + 1 < spans.size() ? spans[j + 1].first : capped,
                                            capped, ahead[k + 1]});
                Column mid;
                if (!(to > from) || !section.columnAt(x, 0.5 * (from + to), mid))
                    continue;
                if (std::find(own.begin(), own.end(), mid.baseSoil) == own.end()) {
                    add(from, to, steps);
                    continue;
                }
                // The section gives the wedge under a course's back leaning over the
                // backfill the fill's soil; it is the retained soil, weighed as it lies at
                // those levels right behind the courses (in the strip behind their rearmost
                // point, however thin).
                addPiece(section, behind, x, from, to, width, steps, true);
            }
        }
    }
    w.body = body.body();
    w.steps = steps.body();
    return w;
}

BodyWeight WallBody::freeWater(const Section& section, const WallShape& wall, Push* push,
                               const std::vector<std::pair<Point, Point>>& front)
{
    // Whether the ground at (x, y) lies in front of the face rising from the toe.
    const auto inFront = [&front](double x, double y) {
        for (const auto& [foot, head] : front) {
            const double rise = head.y - foot.y;
            if (!(rise > 0.0) || y < foot.y || y > head.y)
                continue;
            if (x < foot.x + (y - foot.y) / rise * (head.x - foot.x) - 1e-9)
                return true;
        }
        return false;
    };
    BodyWeight water;
    if (!section.hasWater())
        return water;
    WallShape chord = wall;
    chord.back = {wall.heel, wall.thrustTop()};
    chord.hasCourseCorner = false;
    const std::vector<Point> polygon = outline(chord);
    double x0 = polygon.front().x, x1 = x0;
    for (const auto& p : polygon) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
    }
    if (!(x1 > x0))
        return water;
    const double width = (x1 - x0) / kStrips;
    double mx = 0.0, my = 0.0;
    std::vector<double> ys;
    for (int i = 0; i < kStrips; ++i) {
        const double x = x0 + (i + 0.5) * width;
        double ground = 0.0, left = 0.0, right = 0.0;
        const double table = section.waterTable(x);
        if (!section.groundAt(x, ground) || !(table > ground) || inFront(x, ground))
            continue;
        // Water beside a face (ground steeper than 45 degrees) is no load on the wall: the
        // check leaves the water in front of the wall out, as it leaves out the ground there.
        const bool sides =
            section.groundAt(x - 0.5 * width, left) && section.groundAt(x + 0.5 * width, right);
        if (sides && std::fabs(right - left) > width)
            continue;
        // Only where the ground in the strip is the top of the body (or of what stands on it).
        crossings(polygon, x, ys);
        bool on = false;
        for (std::size_t k = 0; k + 1 < ys.size() && !on; k += 2)
            on = ground >= ys[k] && ground <= ys[k + 1];
        if (!on)
            continue;
        const double u = section.waterWeight() * (table - ground);
        const double w = u * width;
        water.weight += w;
        // Only a strip whose ground is one plane across it pushes: one straddling the foot
        // or the head of a face holds a piece of that face, which the water against the
        // face counts whole, beside a level top, which pushes nothing sideways.
        const bool plane = std::fabs(ground - 0.5 * (left + right)) <= 1e-6 * width + 1e-9;
        if (push && sides && plane) {
            const double f = u * (left - right);
            push->force += f;
            push->moment += f * ground;
        }
        mx += w * x;
        my += w * 0.5 * (table + ground);
    }
    if (water.weight > 0.0) {
        water.x = mx / water.weight;
        water.y = my / water.weight;
    }
    return water;
}

} // namespace solver
