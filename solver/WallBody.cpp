#include "WallBody.h"

#include <algorithm>
#include <cmath>

namespace solver {
namespace {

constexpr int kStrips = 400;
constexpr double kMinSize = 0.01; // m: a base or back shorter than this is no wall
constexpr double kLevel = 1e-6;   // m: two ends of a line this close in height lie level
constexpr int kFaceSplits = 10;   // halvings of a strip where a face meets a top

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

BodyWeight WallBody::weigh(const Section& section, const WallShape& wall)
{
    const auto polygon = outline(wall);
    const auto [x0, x1] = extent(polygon);
    const double width = (x1 - x0) / kStrips;
    WeightSum body;
    std::vector<double> ys;
    for (int i = 0; i < kStrips; ++i) {
        const double x = x0 + (i + 0.5) * width;
        crossings(polygon, x, ys);
        for (std::size_t k = 0; k + 1 < ys.size(); k += 2)
            addPiece(section, x, x, ys[k], ys[k + 1], width, body);
    }
    return body.body();
}

std::pair<double, double> WallBody::extent(const std::vector<Point>& polygon)
{
    double x0 = polygon.empty() ? 0.0 : polygon.front().x, x1 = x0;
    for (const auto& p : polygon) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
    }
    return {x0, x1};
}

std::vector<Point> WallBody::chordOutline(const WallShape& wall, const Point& top)
{
    WallShape chord = wall;
    chord.back = {wall.heel, top};
    chord.hasCourseCorner = false;
    return outline(chord);
}

BodyWeight WallBody::onSteps(const Section& section, const std::vector<Point>& inFront, double x0,
                             double x1, const Runs& runs, const std::vector<int>& own,
                             double capped, double behind)
{
    WeightSum steps;
    if (!(x1 > x0))
        return steps.body();
    const double width = (x1 - x0) / kStrips;
    std::vector<double> ahead;
    std::vector<std::pair<double, double>> spans;
    std::vector<Layer> layers;
    auto isOwn = [&](int soil) { return std::find(own.begin(), own.end(), soil) != own.end(); };
    for (int i = 0; i < kStrips; ++i) {
        const double x = x0 + (i + 0.5) * width;
        spans.clear();
        runs(x, spans);
        if (spans.empty())
            continue;
        std::sort(spans.begin(), spans.end());
        crossings(inFront, x, ahead);
        section.layersAt(x, layers);
        for (std::size_t k = 0; k + 1 < ahead.size(); k += 2)
            for (std::size_t j = 0; j < spans.size(); ++j) {
                const double from = std::max(spans[j].second, ahead[k]);
                const double to = std::min(
                    {j + 1 < spans.size() ? spans[j + 1].first : capped, capped, ahead[k + 1]});
                if (!(to > from))
                    continue;
                for (const Layer& layer : layers) {
                    const double lo = std::max(from, layer.bottom);
                    const double hi = std::min(to, layer.top);
                    if (hi > lo)
                        addPiece(section, isOwn(layer.soil) ? behind : x, x, lo, hi, width,
                                 steps, isOwn(layer.soil));
                }
            }
    }
    return steps.body();
}

CourseWeights WallBody::weighCourses(const Section& section, const WallShape& wall,
                                     const std::vector<std::vector<Point>>& courses,
                                     const std::vector<int>& own, double capped)
{
    // In front of the chord from the heel to the top of the back: what the steps carry and,
    // above the top of the courses, what the wall carries.
    const std::vector<Point> inFront = chordOutline(wall, wall.thrustTop());
    double x0 = wall.thrustTop().x, x1 = x0;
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
    WeightSum body;
    std::vector<double> ys, ahead;
    for (int i = 0; i < kStrips; ++i) {
        const double x = x0 + (i + 0.5) * width;
        for (const auto& course : courses) {
            crossings(course, x, ys);
            for (std::size_t k = 0; k + 1 < ys.size(); k += 2)
                addPiece(section, x, x, ys[k], ys[k + 1], width, body);
        }
        // Above the top of the courses: a buried top, which the wall carries.
        crossings(inFront, x, ahead);
        for (std::size_t k = 0; k + 1 < ahead.size(); k += 2)
            addPiece(section, x, x, std::max(ahead[k], capped), ahead[k + 1], width, body);
    }
    w.body = body.body();
    const Runs byCourses = [&courses](double x, std::vector<std::pair<double, double>>& runs) {
        std::vector<double> ys;
        for (const auto& course : courses) {
            crossings(course, x, ys);
            for (std::size_t k = 0; k + 1 < ys.size(); k += 2)
                runs.emplace_back(ys[k], ys[k + 1]);
        }
    };
    // The retained soil, in the strip right behind the courses' rearmost point.
    w.steps = onSteps(section, inFront, x0, x1, byCourses, own, capped, x1);
    return w;
}

WallWater::Strip WallBody::waterStrip(const Section& section, double x, double width, int split)
{
    WallWater::Strip strip;
    strip.x = x;
    double ground = 0.0, left = 0.0, right = 0.0;
    const double table = section.waterTable(x);
    if (!section.groundAt(x, ground) || !(table > ground))
        return strip;
    strip.ground = ground;
    const bool sides =
        section.groundAt(x - 0.5 * width, left) && section.groundAt(x + 0.5 * width, right);
    // Only a strip whose ground is one plane across it pushes: one straddling the foot
    // or the head of a face holds a piece of that face, which the water against the
    // face counts whole, beside a level top, which pushes nothing sideways.
    const bool plane = std::fabs(ground - 0.5 * (left + right)) <= 1e-6 * width + 1e-9;
    // Water beside a face (ground steeper than 45 degrees) is no load on the wall: the
    // check leaves the water in front of the wall out, as it leaves out the ground there.
    // Where the face meets a top (or a step) in the strip, the ground bends there: the strip
    // is halved, down to 1/1024 of it, and the water on the part of the top is counted.
    if (sides && std::fabs(right - left) > width) {
        if (plane || split >= kFaceSplits)
            return strip;
        const WallWater::Strip a = waterStrip(section, x - 0.25 * width, 0.5 * width, split + 1);
        const WallWater::Strip b = waterStrip(section, x + 0.25 * width, 0.5 * width, split + 1);
        if (!a.wet && !b.wet)
            return strip;
        if (!b.wet || (a.wet && a.weight > b.weight))
            strip.ground = a.ground;
        else
            strip.ground = b.ground;
        strip.wet = true;
        strip.weight = a.weight + b.weight;
        if (strip.weight > 0.0) {
            strip.x = (a.weight * a.x + b.weight * b.x) / strip.weight;
            strip.y = (a.weight * a.y + b.weight * b.y) / strip.weight;
        }
        strip.push = a.push + b.push;
        strip.moment = a.moment + b.moment;
        return strip;
    }
    const double u = section.waterWeight() * (table - ground);
    strip.wet = true;
    strip.weight = u * width;
    strip.y = 0.5 * (table + ground);
    if (sides && plane) {
        strip.push = u * (left - right);
        strip.moment = strip.push * ground;
    }
    return strip;
}

void WallBody::readFreeWater(const Section& section, const WallShape& wall, WallWater& water)
{
    water.strips.clear();
    water.width = 0.0;
    if (!section.hasWater() || wall.back.empty())
        return;
    const std::vector<Point> polygon = chordOutline(wall, wall.thrustTop());
    const auto [x0, x1] = extent(polygon);
    if (!(x1 > x0))
        return;
    water.from = x0;
    water.width = (x1 - x0) / kStrips;
    water.strips.reserve(kStrips);
    for (int i = 0; i < kStrips; ++i)
        water.strips.push_back(waterStrip(section, x0 + (i + 0.5) * water.width, water.width));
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
    const std::vector<Point> polygon = chordOutline(wall, wall.thrustTop());
    const auto [x0, x1] = extent(polygon);
    if (!(x1 > x0))
        return water;
    double high = polygon.front().y;
    for (const auto& p : polygon)
        high = std::max(high, p.y);
    const double inside = std::min(wall.heel.x, wall.thrustTop().x);
    // The strips of the wall's water where it was read, else this wall's own.
    const WallWater* read = wall.water && wall.water->width > 0.0 ? wall.water : nullptr;
    const double from = read ? read->from : x0;
    const double width = read ? read->width : (x1 - x0) / kStrips;
    // The strips from the one the front falls in to the one the chord's end falls in.
    const double ahead = (x0 - from) / width, end = (x1 - from) / width;
    long first = static_cast<long>(ahead), last = static_cast<long>(end);
    if (static_cast<double>(first) > ahead)
        --first;
    if (static_cast<double>(last) < end)
        ++last;
    double mx = 0.0, my = 0.0;
    std::vector<double> ys;
    for (long i = first; i < last; ++i) {
        // The part of the strip in front of the chord's end and behind the wall's front.
        const double lo = std::max(from + static_cast<double>(i) * width, x0);
        const double hi = std::min(from + static_cast<double>(i + 1) * width, x1);
        if (!(hi - lo > 1e-9 * width))
            continue;
        const bool whole = hi - lo >= width * (1.0 - 1e-9);
        const double x = whole ? from + (static_cast<double>(i) + 0.5) * width : 0.5 * (lo + hi);
        const WallWater::Strip strip =
            whole && read && i >= 0 && i < static_cast<long>(read->strips.size())
                ? read->strips[static_cast<std::size_t>(i)]
                : waterStrip(section, x, whole ? width : hi - lo);
        if (!strip.wet || inFront(strip.x, strip.ground))
            continue;
        // Only where the ground in the strip is the top of the body (or of what stands on it).
        // Between the toe and the foot or the top of the chord the body is what lies above
        // the base.
        bool on = false;
        if (strip.x > wall.toe.x && strip.x < inside) {
            const double t = (strip.x - wall.toe.x) / (wall.heel.x - wall.toe.x);
            on = strip.ground >= wall.toe.y + t * (wall.heel.y - wall.toe.y) &&
                 strip.ground <= high;
        } else {
            crossings(polygon, strip.x, ys);
            for (std::size_t k = 0; k + 1 < ys.size() && !on; k += 2)
                on = strip.ground >= ys[k] && strip.ground <= ys[k + 1];
        }
        if (!on)
            continue;
        water.weight += strip.weight;
        if (push) {
            push->force += strip.push;
            push->moment += strip.moment;
        }
        mx += strip.weight * strip.x;
        my += strip.weight * strip.y;
    }
    if (water.weight > 0.0) {
        water.x = mx / water.weight;
        water.y = my / water.weight;
    }
    return water;
}

} // namespace solver
