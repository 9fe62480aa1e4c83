#include "WallCheck.h"

#include "BearingCapacity.h"
#include "EarthThrust.h"
#include "Angles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solver {

namespace {

constexpr double kTiny = 1e-9;
constexpr double kProbe = 0.05; // m beside a line, to find the soil on its other side
constexpr double kPlaneProbe = 0.001; // m behind a plane through the fill: the soil it cuts
constexpr int kBackSteps = 200; // levels the pressure on the back is summed over
constexpr int kBodyLevels = 20;  // levels the wall's own soils are sampled at
constexpr double kFarReach = 10.0;    // m behind the toe, at most, a block on another is looked for
constexpr double kStub = 0.002;       // m, the rise from the top of a back to the ground beside it
constexpr int kMaxBlocks = 20;        // blocks of a stack looked for above the lowest

// A safety factor: resisting over acting, 999 when nothing acts.
double factorOf(double resisting, double acting)
{
    if (!(acting > kTiny))
        return WallCheck::kLargestFactor;
    return std::clamp(resisting / acting, 0.0, WallCheck::kLargestFactor);
}

} // namespace

bool WallCheck::baseSoil(const WallShape& wall, DeckSoil& soil) const
{
    Column c;
    double x = 0.5 * (wall.toe.x + wall.heel.x);
    double y = 0.5 * (wall.toe.y + wall.heel.y) - kProbe;
    if (!m_Section.columnAt(x, y, c) || !m_Section.soil(c.baseSoil))
        return false;
    soil = *m_Section.soil(c.baseSoil);
    return true;
}

double WallCheck::backfillSlope(const Point& top, double height) const
{
    double g1 = 0.0, g2 = 0.0;
    double reach = std::max(height, 0.1);
    if (!m_Section.groundAt(top.x + kProbe, g1) || !m_Section.groundAt(top.x + reach, g2))
        return 0.0;
    return std::atan((g2 - g1) / (reach - kProbe)) / kDegree;
}

// Vertical surcharge on the ground behind the back, spread over the width of the wedge.
double WallCheck::surcharge(double x0, double width) const
{
    if (!(width > kTiny))
        return 0.0;
    double total = 0.0;
    for (const LoadPiece& load : m_Loads) {
        double overlap = std::min(load.x2, x0 + width) - std::max(load.x1, x0);
        if (overlap > 0.0)
            total += load.vertical * overlap;
    }
    return std::max(0.0, total / width);
}

BodyWeight WallCheck::loadOnTop(double front, double back) const
{
    BodyWeight on;
    double moment = 0.0;
    for (const LoadPiece& load : m_Loads) {
        const double from = std::max(load.x1, front), to = std::min(load.x2, back);
        if (!(to - from > kTiny))
            continue;
        const double force = load.vertical * (to - from);
        on.weight += force;
        moment += force * 0.5 * (from + to);
    }
    if (on.weight > kTiny)
        on.x = moment / on.weight;
    else
        on = BodyWeight{};
    return on;
}

int WallCheck::soilAt(double x, double y) const
{
    Column c;
    return m_Section.columnAt(x, y, c) && m_Section.soil(c.baseSoil) ? c.baseSoil : 0;
}

int WallCheck::lowestFill(const WallShape& wall) const
{
    // The layer holding the middle of the base (the one above where a boundary passes through
    // it), or, where more of that layer lies below the base than above it, the layer above:
    // the deck sets its boxes on the lowest course's or block's bottom, a millimetre below it
    // into the foundation, or (a buried course tilted back) a hair inside it.
    const Point m = wall.overBaseMiddle(0.0);
    std::vector<Layer> layers;
    m_Section.layersAt(m.x, layers);
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const Layer& layer = layers[k];
        if (!(layer.bottom <= m.y + section_detail::kOnLine))
            continue;
        const int soil =
            layer.top - m.y < m.y - layer.bottom && k > 0 ? layers[k - 1].soil : layer.soil;
        return m_Section.soil(soil) ? soil : 0;
    }
    return 0;
}

double WallCheck::wallTop(const WallShape& wall) const
{
    // The back line ends with a stub up to the ground where the ground stands above the top
    // of the back (slope fill over a block, a buried top): the wall's top is below that stub,
    // where other soil than the wall's fill lies on it. (An upper block's back may rise as
    // steeply from the one below; its own fill lies there.) A stub rises from the back line's
    // highest point below it: a line that dips below its last corner and climbs back up the
    // whole height ends with the back itself.
    const auto& back = wall.back;
    // A block wall as built: its back line rises straight up at the back of a lower block
    // under a narrower one, which is no stub; the blocks say where the stub is.
    if (!wall.fills.empty())
        return wall.backStub && back.size() >= 2 ? back[back.size() - 2].y : wall.top().y;
    if (back.size() >= 3) {
        const Point& last = back.back();
        const Point& corner = back[back.size() - 2];
        const int fill = lowestFill(wall);
        bool highest = corner.y > wall.heel.y;
        for (std::size_t k = 0; k + 2 < back.size(); ++k)
            highest = highest && back[k].y <= corner.y;
        if (highest && std::fabs(last.x - corner.x) <= kStub && last.y > corner.y &&
            m_Section.soilOver(corner.x, corner.y) != fill)
            return corner.y;
    }
    return wall.top().y;
}

bool WallCheck::fillEnds(const std::vector<int>& fills, double x0, double x1, double above,
                         bool profileOnly, Point& corner, double* top) const
{
    const auto& segments = m_Deck.section.segments;
    const std::size_t count = profileOnly ? m_Ground.size() : segments.size();
    bool found = false;
    if (top)
        *top = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t k = 0; k < count; ++k) {
        const auto& s = segments[k];
        if (std::find(fills.begin(), fills.end(), s.soil) == fills.end())
            continue;
        for (const Point p : {Point{s.x1, s.y1}, Point{s.x2, s.y2}}) {
            if (p.x < x0 || p.x > x1)
                continue;
            if (top && !(p.y <= *top))
                *top = p.y;
            if (p.y > above && (!found || p.x > corner.x || (p.x == corner.x && p.y > corner.y))) {
                corner = p;
                found = true;
            }
        }
    }
    return found;
}

bool WallCheck::topCourseCorner(const WallShape& wall, Point& corner) const
{
    const int fill = lowestFill(wall);
    if (fill == 0)
        return false;
    const double height = wall.top().y - wall.toe.y;
    double x0 = wall.toe.x - std::max(0.0, height), x1 = wall.heel.x;
    for (const auto& p : wall.back)
        x1 = std::max(x1, p.x);
    if (!fillEnds({fill}, x0, x1 + kProbe, wall.heel.y + kProbe, true, corner))
        return false;
    const int behind = groundBehind(corner);
    return behind != 0 && behind != fill;
}

std::vector<const WallCheck::GroundPiece*> WallCheck::groundRising(double from, double to,
                                                                   double level) const
{
    // Each piece with where, going back, it first stands above the level.
    std::vector<std::pair<double, const GroundPiece*>> rising;
    for (const GroundPiece& piece : m_Ground) {
        const Point& a = piece.front;
        const Point& b = piece.back;
        if (!(std::max(a.y, b.y) > level + kTiny) || b.x < from)
            continue;
        double at = a.x;
        if (!(a.y > level + kTiny))
            at = a.x + (level - a.y) / (b.y - a.y) * (b.x - a.x);
        at = std::max(at, from);
        if (at <= to)
            rising.emplace_back(at, &piece);
    }
    std::stable_sort(rising.begin(), rising.end(),
                     [](const auto& p, const auto& q) { return p.first < q.first; });
    std::vector<const GroundPiece*> pieces;
    for (const auto& [at, piece] : rising)
        pieces.push_back(piece);
    return pieces;
}

std::vector<WallCheck::GroundPiece> WallCheck::groundPieces(const Deck& deck)
{
    const auto& segments = deck.section.segments;
    const std::size_t count =
        std::min(segments.size(), static_cast<std::size_t>(std::max(0, deck.section.profileCount)));
    std::vector<GroundPiece> pieces;
    for (std::size_t k = 0; k < count; ++k) {
        const DeckSegment& s = segments[k];
        const bool forward = s.x1 <= s.x2;
        pieces.push_back({forward ? Point{s.x1, s.y1} : Point{s.x2, s.y2},
                          forward ? Point{s.x2, s.y2} : Point{s.x1, s.y1}, s.soil});
    }
    return pieces;
}

std::vector<WallCheck::LoadPiece> WallCheck::loadPieces(const Deck& deck)
{
    std::vector<LoadPiece> pieces;
    for (const auto& load : deck.loads)
        pieces.push_back({load.x1, load.x2, load.intensity * std::cos(load.slope * kDegree)});
    return pieces;
}

int WallCheck::groundBehind(const Point& corner) const
{
    // Up or down any upright piece of the profile there (the ground behind a face), then the
    // first piece running on toward the back.
    constexpr double kSame = 1e-6;
    auto near = [](const Point& a, const Point& b) {
        return std::fabs(a.x - b.x) <= kSame && std::fabs(a.y - b.y) <= kSame;
    };
    Point at = corner, from = corner;
    for (std::size_t visited = 0; visited <= m_Ground.size(); ++visited) {
        const Point* next = nullptr;
        for (const auto& [front, back, soil] : m_Ground) {
            if (near(front, at) && back.x > at.x + kSame)
                return m_Section.soil(soil) ? soil : 0;
            if (next || !(std::fabs(back.x - front.x) <= kSame))
                continue;
            if (near(front, at) && !near(back, from))
                next = &back;
            else if (near(back, at) && !near(front, from))
                next = &front;
        }
        if (!next)
            return 0;
        from = at;
        at = *next;
    }
    return 0;
}

// The back of the blocks from the heel up to the top of the face, as the blocks stand: band
// by band between the levels of the fills' boundary ends, the furthest-back point of the fills
// at the foot and at the top of the band. The lowest block's back is followed as it leans; a
// block above steps back to its own back where that lies further back, else the line rises
// straight up (the soil on the step then rests on the block below).
std::vector<Point> WallCheck::backOutline(const WallShape& block, const std::vector<int>& fills,
                                          const Point& corner, double top) const
{
    std::vector<double> levels;
    for (const auto& s : m_Deck.section.segments) {
        if (std::find(fills.begin(), fills.end(), s.soil) == fills.end())
            continue;
        for (const Point p : {Point{s.x1, s.y1}, Point{s.x2, s.y2}})
            if (p.x >= block.toe.x - kProbe && p.x <= corner.x && p.y > block.heel.y + 1e-6 &&
                p.y < top - 1e-6)
                levels.push_back(p.y);
    }
    levels.push_back(top);
    std::sort(levels.begin(), levels.end());
    levels.erase(
        std::unique(levels.begin(), levels.end(), [](double a, double b) { return b - a < 1e-6; }),
        levels.end());
    auto isFill = [&](double x, double y) {
        const int soil = soilAt(x, y);
        return soil != 0 && std::find(fills.begin(), fills.end(), soil) != fills.end();
    };
    // The furthest-back point of the fills at a level, no further back than just behind the
    // corner: the back end of the last stretch of the level, between the boundaries' ends and
    // crossings, that lies in one of the fills; NaN where no fill lies at that level.
    auto rear = [&](double y) {
        const double from = corner.x + kPlaneProbe;
        std::vector<double> xs{block.toe.x, from};
        for (const auto& s : m_Deck.section.segments) {
            // The ends of the boundaries (an upright back is no segment of the section: the
            // fill ends where the strips change) and where they cross the level.
            for (const double x : {s.x1, s.x2})
                if (x > block.toe.x && x < from)
                    xs.push_back(x);
            if ((s.y1 - y) * (s.y2 - y) > 0.0 || !(std::fabs(s.y2 - s.y1) > kTiny))
                continue;
            const double x = s.x1 + (y - s.y1) / (s.y2 - s.y1) * (s.x2 - s.x1);
            if (x > block.toe.x && x < from)
                xs.push_back(x);
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = xs.size() - 1; k > 0; --k)
            if (xs[k] - xs[k - 1] > 1e-9 && isFill(0.5 * (xs[k - 1] + xs[k]), y))
                return xs[k];
        return std::numeric_limits<double>::quiet_NaN();
    };
    std::vector<Point> back{block.heel};
    bool lowest = true;
    double below = block.heel.y;
    for (const double level : levels) {
        const double band = level - below;
        const double inset = std::min(kPlaneProbe, 0.25 * band);
        // Within a band the back is one straight piece (the bands run between the levels of
        // the boundaries' ends): read inside the band, where the level is not on a boundary,
        // and carried along that piece to the band's foot and top.
        const double low = rear(below + inset), high = rear(level - inset);
        const double run = (high - low) / (band - 2.0 * inset);
        const double foot = low - run * inset, head = high + run * inset;
        const double from = below;
        below = level;
        if (!std::isfinite(foot) || !std::isfinite(head))
            continue;
        const Point at = back.back();
        if (lowest) {
            lowest = false;
            back.push_back({head, level});
            continue;
        }
        if (foot > at.x + 1e-6) {
            if (from > at.y + 1e-6)
                back.push_back({at.x, from});
            back.push_back({foot, from});
        }
        back.push_back({std::max(head, back.back().x), level});
    }
    return back;
}

int WallCheck::footSoil(const Point& heel) const
{
    using section_detail::kOnLine;
    double bottom = heel.y;
    const auto ahead = m_Section.boundariesAt(heel.x, true);
    for (auto line = ahead.rbegin(); line != ahead.rend(); ++line)
        if (line->level > heel.y - kOnLine) {
            bottom = line->level;
            break;
        }
    // The lowest boundary behind standing above that level holds the soil lying on it.
    const auto behind = m_Section.boundariesAt(heel.x, false);
    for (auto line = behind.rbegin(); line != behind.rend(); ++line)
        if (line->level > bottom + kOnLine)
            return line->soil;
    return 0;
}

bool WallCheck::blockBack(const WallShape& block, BlockBack& built) const
{
    built = BlockBack{};
    const int first = lowestFill(block);
    if (first == 0)
        return false;
    built.fills.push_back(first);
    // The highest end, and the end furthest back, of a boundary with one of the fills below
    // it, from the toe to at most the fills' height behind the heel.
    auto ends = [&](double from, double reach, double& top, Point& corner) {
        return fillEnds(built.fills, from, block.heel.x + reach, block.heel.y + kProbe, false,
                        corner, &top);
    };
    // The retained soil at the foot of the back is no block's: the soil lying, in the strip
    // right behind the heel, on the level of the lowest block's bottom there (the lowest
    // boundary over the heel, seen from the front).
    const int retainedFoot = footSoil(block.heel);
    double top = 0.0;
    Point corner;
    ends(block.toe.x - kProbe, kProbe, top, corner);
    // A block stands on the top of the one below when the first piece of the ground that
    // rises above that top, going back from the face, is a face at least as steep as 1:1 (a
    // cover or slope fill over a block rises gentler) with other soil than the retained
    // soil's and the fills' below it: the block's fill.
    for (int stage = 0; stage < kMaxBlocks && std::isfinite(top); ++stage) {
        const double end = std::min(block.heel.x + std::max(top - block.heel.y, 0.0),
                                    block.toe.x + kFarReach);
        int next = 0;
        for (const GroundPiece* piece : groundRising(block.toe.x, end, top)) {
            if (!m_Section.soil(piece->soil))
                continue;
            const double run = piece->back.x - piece->front.x;
            const double rise = std::fabs(piece->back.y - piece->front.y);
            next = rise >= run && piece->soil != retainedFoot &&
                           std::find(built.fills.begin(), built.fills.end(), piece->soil) ==
                               built.fills.end()
                       ? piece->soil
                       : -1;
            break;
        }
        if (next <= 0)
            break;
        built.fills.push_back(next);
        ends(block.toe.x - kProbe, kProbe + std::max(top - block.heel.y, 0.0), top, corner);
    }
    if (!std::isfinite(top))
        return false;
    built.faceTop = top;
    const double reach = std::max(top - block.heel.y, 0.0);
    if (!ends(block.toe.x, reach, top, corner) || !(corner.x > block.toe.x + kProbe))
        return false;
    built.back = backOutline(block, built.fills, corner, built.faceTop);
    built.rear = corner.x;
    // Where the ground behind the top of the back stands above it or rises from it (a cover
    // or slope fill over the blocks), the back line rises 1 mm behind it to the ground.
    const Point last = built.back.back();
    double ground = last.y;
    const double stub = last.x + 0.001;
    if (groundAbove(last)) {
        m_Section.groundAt(stub, ground);
        built.back.push_back({stub, std::max(ground, last.y)});
        built.stub = true;
    }
    return true;
}

bool WallCheck::readBlocks(WallShape& block) const
{
    BlockBack built;
    const bool found = blockBack(block, built);
    block.blocks = built.fills;
    block.faceTop = built.faceTop;
    block.blockFaces.clear();
    for (const auto& s : m_Deck.section.segments) {
        if (std::find(built.fills.begin(), built.fills.end(), s.soil) == built.fills.end())
            continue;
        const Point a{s.x1, s.y1}, b{s.x2, s.y2};
        const Point& foot = a.y <= b.y ? a : b;
        const Point& head = a.y <= b.y ? b : a;
        if (head.y - foot.y > std::fabs(head.x - foot.x))
            block.blockFaces.emplace_back(foot, head);
    }
    if (found) {
        block.back = built.back;
        block.fills = built.fills;
        block.backStub = built.stub;
        block.rear = built.rear;
    }
    return found;
}

bool WallCheck::groundAbove(const Point& p) const
{
    for (const auto& [a, b, soil] : m_Ground) {
        if (!(a.x <= p.x && p.x < b.x))
            continue;
        const double at = a.y + (p.x - a.x) / (b.x - a.x) * (b.y - a.y);
        if (at > p.y + 1e-6 || (at > p.y - 1e-6 && b.y > a.y))
            return true;
    }
    return false;
}

Point WallCheck::chordTop(const WallShape& wall) const
{
    const auto& back = wall.back;
    return wall.hasCourseCorner                                     ? wall.courseCorner
           : back.size() >= 3 && wallTop(wall) < wall.top().y ? back[back.size() - 2]
                                                                     : wall.top();
}

double WallCheck::backInclination(const WallShape& wall) const
{
    const Point top = chordTop(wall);
    const double rise = top.y - wall.heel.y;
    if (!(rise > kTiny))
        return 0.0;
    return std::atan((top.x - wall.heel.x) / rise) / kDegree;
}

double WallCheck::bodyTop(const WallShape& wall, const std::vector<int>& own) const
{
    // The highest end of a boundary with the wall's own soil below it, between the front of
    // the wall (a face leaning forward reaches at most its height in front of the toe) and
    // the furthest point of its back.
    const double height = wall.top().y - wall.toe.y;
    double x0 = wall.toe.x - std::max(0.0, height), x1 = wall.heel.x;
    for (const auto& p : wall.back)
        x1 = std::max(x1, p.x);
    double top = -std::numeric_limits<double>::infinity();
    for (const auto& s : m_Deck.section.segments) {
        if (std::find(own.begin(), own.end(), s.soil) == own.end())
            continue;
        for (const Point p : {Point{s.x1, s.y1}, Point{s.x2, s.y2}})
            if (p.x >= x0 && p.x <= x1)
                top = std::max(top, p.y);
    }
    return std::isfinite(top) ? top : wallTop(wall);
}

double WallCheck::equivalentSlope(const WallShape& wall) const
{
    // The ground over twice the wall's height behind its face, from the top of the face: a
    // slope that runs on gives its own angle, a broken one (a crest within that distance,
    // level behind) the chord to the crest, atan(Hs / 2H).
    const double top = std::isfinite(wall.faceTop) ? wall.faceTop : wallTop(wall);
    const double height = top - wall.toe.y;
    if (!(height > kTiny))
        return 0.0;
    const double reach = std::min(2.0 * height, m_Section.maxX() - wall.toe.x);
    double ground = top;
    if (!(reach > kTiny) || !m_Section.groundAt(wall.toe.x + reach, ground))
        return 0.0;
    return std::atan((ground - top) / reach) / kDegree;
}

double WallCheck::coefficient(const DeckSoil& soil, double delta, double theta, double beta) const
{
    ThrustGeometry g;
    g.phi = soil.friction;
    g.delta = std::clamp(delta, 0.0, soil.friction);
    g.theta = theta;
    g.beta = std::clamp(beta, -soil.friction, soil.friction);
    g.kh = m_Deck.quake.kh;
    g.kv = m_Deck.quake.kv;
    return EarthThrust::coefficient(g);
}

std::vector<int> WallCheck::bodySoils(const WallShape& wall) const
{
    std::vector<int> soils;
    if (wall.gabion) {
        // The courses are of one fill: the soil of the lowest course, just above the middle
        // of the base (the base is that course's bottom). Soil resting on a step, however
        // wide, is the backfill's.
        const int fill = lowestFill(wall);
        if (fill != 0)
            soils.push_back(fill);
        return soils;
    }
    // Only what lies above the base is the wall's: below a tilted base (the toe higher than
    // the heel) lies the foundation.
    const double run = wall.heel.x - wall.toe.x;
    auto above = [&](double x, double y) {
        const double t = run > kTiny ? std::clamp((x - wall.toe.x) / run, 0.0, 1.0) : 0.0;
        return y > wall.toe.y + t * (wall.heel.y - wall.toe.y) + kTiny;
    };
    auto add = [&](double x, double y) {
        Column c;
        double ground = 0.0;
        if (above(x, y) && m_Section.groundAt(x, ground) && ground > y &&
            m_Section.columnAt(x, y, c) &&
            m_Section.soil(c.baseSoil) &&
            std::find(soils.begin(), soils.end(), c.baseSoil) == soils.end())
            soils.push_back(c.baseSoil);
    };
    const Point middle = wall.overBaseMiddle(kProbe);
    add(middle.x, middle.y);
    // The blocks' fills as built, whatever lies at the middle of the body.
    for (const int fill : wall.fills)
        if (m_Section.soil(fill) && std::find(soils.begin(), soils.end(), fill) == soils.end())
            soils.push_back(fill);
    // The blocks as built say what is the wall's: a cover or slope fill over them is not.
    if (!wall.fills.empty())
        return soils;
    // Up to the wall's top: a slope fill on a block is part of the body, but retained soil.
    const Point& top = wall.thrustTop();
    const double h = top.y - wall.heel.y;
    const double below = wall.hasCourseCorner ? top.y : wallTop(wall);
    for (int i = 0; i < kBodyLevels; ++i) {
        double z = wall.heel.y + (i + 0.5) * h / kBodyLevels;
        if (z >= below)
            break;
        double back = wall.heel.x + (z - wall.heel.y) / h * (top.x - wall.heel.x);
        add(0.5 * (wall.toe.x + back), z);
    }
    return soils;
}

// The back line may run inside the wall's own fill (a tilted or battered back leaves the
// chord from the heel to the top, a stepped back line is drawn beside the steps): the
// retained soil at a level is the soil lying at that level in the column behind the wall,
// where its stress is taken: behind the whole back (the wall overhanging a tilted back weighs
// on itself, not on the backfill). Soil between the chord and that column (on the steps) does
// not push, however thin a sliver of it. The stress counts the ground up to the level of the top of
// the back only. Where the column holds none of the retained ground at that level (no
// column behind, or the wall's own soil there), the soil just behind the chord gives K.
double WallCheck::rearOf(const WallShape& wall)
{
    // Behind the whole back: a course tilted back overhangs the back of the one below.
    double rear = std::max(wall.thrustTop().x, wall.rear);
    for (const auto& p : wall.back)
        rear = std::max(rear, p.x);
    return rear;
}

WallCheck::Retained WallCheck::retained(const WallShape& wall, const std::vector<int>& own,
                                        double column, double x, double z) const
{
    Retained r;
    // The soil just behind the chord: that of the strip right behind it at the level. A plane
    // through the fill is pushed by the soil it cuts there, however near the back of a block
    // standing behind it.
    const Point& top = wall.thrustTop();
    Column c;
    if (!m_Section.behind(x) || !m_Section.columnAt(x, z, c) || !m_Section.soil(c.baseSoil))
        return r;
    r.soil = m_Section.soil(c.baseSoil);
    // The column of the strip right behind the wall's rearmost point: a stratum or a sliver
    // of soil there, however thin, is what the back retains. Without soils of its own the
    // wall's column is the chord's.
    if (own.empty())
        column = x;
    else if (std::isnan(column) || !m_Section.columnAt(column, z, c))
        return r;
    if (!own.empty() && m_Section.soil(c.baseSoil) &&
        std::find(own.begin(), own.end(), c.baseSoil) == own.end()) {
        r.soil = m_Section.soil(c.baseSoil);
        r.number = c.baseSoil;
    }
    r.stress = c.weight;
    r.pore = m_Section.porePressure(column, z);
    // Coulomb's wedge takes the ground above the level of the top of the back through the
    // backfill slope alone: the stress is the weight below that level, not below the
    // sloping ground over the point (which would count the slope twice).
    Column above;
    if (c.ground > top.y && m_Section.columnAt(column, top.y, above))
        r.stress = std::max(0.0, c.weight - above.weight);
    // Free water standing on the ground loads it as it raises the pore pressure: the
    // effective stress below is that of the submerged soil alone.
    const double table = m_Section.waterTable(column);
    if (table > c.ground)
        r.stress += m_Section.waterWeight() * (table - c.ground);
    return r;
}

WallCheck::Backfill WallCheck::backfill(const WallShape& wall, const WallInput& input,
                                        const std::vector<int>& own) const
{
    Backfill b;
    const Point& top = wall.thrustTop();
    const double h = top.y - wall.heel.y;
    if (!(h > 0.0))
        return b;
    const std::vector<int> none;
    const std::vector<int>& pushedBy = input.planeThroughFill ? none : own;
    // The column behind the whole back, found once: the chord lies nowhere behind the rear.
    double column = rearOf(wall);
    if (!m_Section.behind(column))
        column = std::numeric_limits<double>::quiet_NaN();
    const double dz = h / kBackSteps;
    b.levels.reserve(kBackSteps);
    for (int i = 0; i < kBackSteps; ++i) {
        const double z = wall.heel.y + (i + 0.5) * dz;
        const double x = wall.heel.x + (z - wall.heel.y) / h * (top.x - wall.heel.x);
        b.levels.push_back(retained(wall, pushedBy, column, x, z));
    }
    return b;
}

// Each level of the back carries K (sigma'v + q)(1 - kv) from the soil behind it, K of that
// soil (Coulomb, or Mononobe-Okabe with the deck's seismic coefficients), inclined at delta
// + theta below the horizontal, and the pore pressure normal to the back. Over a homogeneous
// dry backfill this is 0.5 gamma H^2 K at H/3.
WallCheck::Thrust WallCheck::thrust(const WallShape& wall, const WallInput& input,
                                    const Backfill& behindBack) const
{
    Thrust t;
    const Point& top = wall.thrustTop();
    double h = top.y - wall.heel.y;
    if (!(h > 0.0) || behindBack.levels.size() != static_cast<std::size_t>(kBackSteps))
        return t;
    // A reinforced block is loaded by the equivalent backslope, its thrust parallel to it
    // (its back is a plane through soil); other walls by the ground just behind their top.
    double beta = input.equivalentSlope ? equivalentSlope(wall) : backfillSlope(top, h);
    double delta = input.equivalentSlope ? std::max(input.wallFriction, beta) : input.wallFriction;
    double q = surcharge(top.x, h);
    double down = std::max(0.0, 1.0 - m_Deck.quake.kv);
    double dz = h / kBackSteps;
    double theta = -input.backAngle;
    // The chord the pressures act on: its run per metre of rise (positive when it leans over
    // the backfill) and its length per metre of rise.
    const double lean = (top.x - wall.heel.x) / h;
    const double normal = std::hypot(1.0, lean);
    for (int i = 0; i < kBackSteps; ++i) {
        double z = wall.heel.y + (i + 0.5) * dz;
        double x = wall.heel.x + (z - wall.heel.y) / h * (top.x - wall.heel.x);
        const Retained& behind = behindBack.levels[static_cast<std::size_t>(i)];
        if (!behind.soil)
            continue;
        const DeckSoil& soil = *behind.soil;
        t.pushed = t.pushed || behind.number != 0;
        if (i == kBackSteps / 2)
            t.friction = soil.friction;
        double u = behind.pore;
        double p =
            coefficient(soil, delta, theta, beta) * (std::max(0.0, behind.stress - u) + q) * down;
        double slope = (std::clamp(delta, 0.0, soil.friction) + theta) * kDegree;
        // The water presses normal to the back: u dz toward the toe and u dz tan(lean) up
        // (down where the back leans toward the toe and the backfill rests on it).
        double fh = (p * std::cos(slope) + u) * dz, fv = (p * std::sin(slope) - u * lean) * dz;
        t.force += (p + u * normal) * dz;
        t.horizontal += fh;
        t.vertical += fv;
        t.overturning += fh * (z - wall.toe.y);
        t.stabilising += fv * (x - wall.toe.x);
    }
    return t;
}

void WallCheck::readCourses(WallShape& wall) const
{
    wall.courses.clear();
    wall.faceless = false;
    wall.rear = -1e30;
    const int fill = wall.gabion ? lowestFill(wall) : 0;
    if (fill != 0)
        courseOutlines(wall, fill, wall.courses, wall.faceless);
    for (const auto& course : wall.courses)
        for (const auto& p : course)
            wall.rear = std::max(wall.rear, p.x);
}

bool WallCheck::courseOutlines(const WallShape& wall, int fill,
                               std::vector<std::vector<Point>>& courses, bool& faceless) const
{
    courses.clear();
    faceless = false;
    const double b = wall.baseLength();
    if (!(b > kTiny))
        return false;
    // The frame of the base: u along it from the toe, v square to it, upward.
    const Point eu{(wall.heel.x - wall.toe.x) / b, (wall.heel.y - wall.toe.y) / b};
    const Point ev{-eu.y, eu.x};
    auto u = [&](double x, double y) { return (x - wall.toe.x) * eu.x + (y - wall.toe.y) * eu.y; };
    auto v = [&](double x, double y) { return (x - wall.toe.x) * ev.x + (y - wall.toe.y) * ev.y; };
    const double height = std::max(0.0, v(wall.thrustTop().x, wall.thrustTop().y));
    if (!(height > kTiny))
        return false;
    // Coordinates are written to 0.1 mm: a boundary parallel to the base is so within that.
    // A course's face and back stand square to the base or lean from it a little (the 1 %
    // lean of an upright course): sides within 1 in 10 of square.
    constexpr double kParallel = 5e-4, kSame = 2e-3, kLean = 0.1;
    std::vector<double> levels;
    struct Side
    {
        double u1, v1, u2, v2; // v1 < v2
        double at(double vv) const { return u1 + (vv - v1) * (u2 - u1) / (v2 - v1); }
    };
    std::vector<Side> sides;
    for (const auto& s : m_Deck.section.segments) {
        const double u1 = u(s.x1, s.y1), u2 = u(s.x2, s.y2);
        const double v1 = v(s.x1, s.y1), v2 = v(s.x2, s.y2);
        if (std::hypot(u2 - u1, v2 - v1) < kSame)
            continue;
        if (std::max(u1, u2) < -height || std::min(u1, u2) > b + height ||
            std::max(v1, v2) < -kSame || std::min(v1, v2) > 2.0 * height)
            continue;
        if (s.soil == fill && std::fabs(v2 - v1) < kParallel && 0.5 * (v1 + v2) > kSame)
            levels.push_back(0.5 * (v1 + v2));
        else if (std::fabs(u2 - u1) <= kLean * std::fabs(v2 - v1))
            sides.push_back(v1 < v2 ? Side{u1, v1, u2, v2} : Side{u2, v2, u1, v1});
    }
    std::sort(levels.begin(), levels.end());
    std::vector<double> bands{0.0};
    for (double level : levels)
        if (level - bands.back() > kSame)
            bands.push_back(level);
    if (bands.size() < 2)
        return false;
    auto at = [&](double uu, double vv) {
        return Point{wall.toe.x + uu * eu.x + vv * ev.x, wall.toe.y + uu * eu.y + vv * ev.y};
    };
    for (std::size_t k = 0; k + 1 < bands.size(); ++k) {
        const double bottom = bands[k], top = bands[k + 1], middle = 0.5 * (bottom + top);
        // The sides crossing the middle of the course, each with the pieces of its line
        // (a side is split where other boundaries meet it) joined over the course's height.
        std::vector<const Side*> spanning;
        for (const Side& side : sides) {
            if (side.v1 > middle || side.v2 < middle)
                continue;
            double low = side.v1, high = side.v2;
            for (bool grown = true; grown;) {
                grown = false;
                for (const Side& piece : sides)
                    if (std::fabs(piece.at(middle) - side.at(middle)) < kParallel &&
                        std::fabs((piece.u2 - piece.u1) / (piece.v2 - piece.v1) -
                                  (side.u2 - side.u1) / (side.v2 - side.v1)) < 1e-3 &&
                        ((piece.v1 < low && piece.v2 >= low - kSame) ||
                         (piece.v2 > high && piece.v1 <= high + kSame))) {
                        low = std::min(low, piece.v1);
                        high = std::max(high, piece.v2);
                        grown = true;
                    }
            }
            if (low > bottom + kSame || high < top - kSame)
                continue;
            spanning.push_back(&side);
        }
        // The course's face is the first of them with its fill behind it, its back the last
        // with its fill in front of it (the soil in the middle between two sides): an upright
        // stratum standing against the course (a drain behind it) spans its height too.
        std::sort(spanning.begin(), spanning.end(),
                  [&](const Side* a, const Side* b) { return a->at(middle) < b->at(middle); });
        auto fillBetween = [&](std::size_t k) {
            const Point p =
                at(0.5 * (spanning[k]->at(middle) + spanning[k + 1]->at(middle)), middle);
            return soilAt(p.x, p.y) == fill;
        };
        const Side* front = spanning.empty() ? nullptr : spanning.front();
        const Side* back = spanning.empty() ? nullptr : spanning.back();
        for (std::size_t k = 0; k + 1 < spanning.size(); ++k)
            if (fillBetween(k)) {
                front = spanning[k];
                break;
            }
        for (std::size_t k = spanning.size(); k-- > 1;)
            if (fillBetween(k - 1)) {
                back = spanning[k];
                break;
            }
        if (!front || !back || !(back->at(middle) - front->at(middle) > kSame)) {
            // The one side found is the course's face where the fill does not lie in front of
            // it; else the face is missing.
            const Point ahead = front ? at(front->at(middle) - kProbe, middle) : Point{};
            faceless = !front || soilAt(ahead.x, ahead.y) == fill;
            courses.clear();
            return false;
        }
        courses.push_back({at(front->at(bottom), bottom), at(back->at(bottom), bottom),
                           at(back->at(top), top), at(front->at(top), top)});
    }
    return true;
}

// The retained soil on a block wall's steps (WallBody::onSteps, its blocks' fills the runs of
// its body): in front of `outline`, the back line (what the body leaves out) or the chord from
// the heel to the top of the back (what the base carries: behind the chord the soil is the
// wedge's, its weight in the thrust). On a battered block under a narrower one the back line
// rises straight up at the back of the block below, behind the chord: the soil between them
// is the wedge's too.
BodyWeight WallCheck::onSteps(const WallShape& wall, const std::vector<int>& own,
                              const std::vector<Point>& outline, double capped) const
{
    const auto [x0, x1] = WallBody::extent(outline);
    const double run = wall.heel.x - wall.toe.x;
    std::vector<Layer> layers;
    const WallBody::Runs byFills = [&](double x, std::vector<std::pair<double, double>>& runs) {
        // The fills' layers above the base, those touching joined.
        const double t = run > kTiny ? std::clamp((x - wall.toe.x) / run, 0.0, 1.0) : 0.0;
        const double base = wall.toe.y + t * (wall.heel.y - wall.toe.y);
        m_Section.layersAt(x, layers);
        for (const Layer& layer : layers) {
            if (std::find(own.begin(), own.end(), layer.soil) == own.end() || !(layer.top > base))
                continue;
            const double bottom = std::max(layer.bottom, base);
            if (!runs.empty() && std::fabs(runs.back().first - layer.top) <= kTiny)
                runs.back().first = bottom;
            else
                runs.emplace_back(bottom, layer.top);
        }
    };
    return WallBody::onSteps(m_Section, outline, x0, x1, byFills, own, capped, rearOf(wall));
}

// The water under the base presses normal to it, linearly from the toe to the heel: its
// resultant acts at s along the base from the toe, with the lever arm s about the toe.
WallCheck::Uplift WallCheck::uplift(const WallShape& wall) const
{
    Uplift up;
    double ut = m_Section.porePressure(wall.toe.x, wall.toe.y);
    double uh = m_Section.porePressure(wall.heel.x, wall.heel.y);
    double b = wall.baseLength();
    up.force = 0.5 * (ut + uh) * b;
    if (ut + uh > kTiny)
        up.moment = up.force * b * (ut + 2.0 * uh) / (3.0 * (ut + uh));
    if (b > kTiny) {
        up.vertical = up.force * (wall.heel.x - wall.toe.x) / b;
        up.horizontal = up.force * (wall.heel.y - wall.toe.y) / b;
    }
    return up;
}

std::vector<std::pair<Point, Point>>
WallCheck::faces(const WallShape& wall, const std::vector<std::vector<Point>>& courses,
                 bool anyBack) const
{
    // The face from the toe up: each course's face (the steps between them are the ground the
    // free water standing on the wall weighs on), each block's, or, where neither is known,
    // the toe's vertical up to the ground behind the toe.
    std::vector<std::pair<Point, Point>> faces;
    for (const auto& course : courses)
        if (course.size() == 4)
            faces.emplace_back(course[0], course[3]);
    // A block wall as built: its blocks' faces, in front of the back.
    if (courses.empty() && !wall.gabion)
        for (const auto& [foot, head] : wall.blockFaces)
            if (anyBack || (foot.x < wall.heel.x && head.x < wall.thrustTop().x))
                faces.emplace_back(foot, head);
    // A block's face flatter than 45 degrees is ground the free water stands on, no face.
    if (faces.empty() && (wall.gabion || wall.blocks.empty())) {
        double top = wall.toe.y;
        if (m_Section.groundAt(wall.toe.x + kProbe, top) && top > wall.toe.y)
            faces.emplace_back(wall.toe, Point{wall.toe.x, top});
    }
    return faces;
}

std::vector<std::pair<Point, Point>>
WallCheck::toeFace(const WallShape& wall, const std::vector<std::pair<Point, Point>>& faces)
{
    // The face whose foot is nearest the toe, and those rising on from its head without a step.
    std::vector<std::pair<Point, Point>> chain;
    const auto nearest = std::min_element(faces.begin(), faces.end(), [&](const auto& a,
                                                                         const auto& b) {
        return std::hypot(a.first.x - wall.toe.x, a.first.y - wall.toe.y) <
               std::hypot(b.first.x - wall.toe.x, b.first.y - wall.toe.y);
    });
    if (nearest == faces.end() || std::hypot(nearest->first.x - wall.toe.x,
                                             nearest->first.y - wall.toe.y) > kProbe)
        return chain;
    chain.push_back(*nearest);
    for (bool more = true; more;) {
        more = false;
        for (const auto& face : faces)
            if (std::hypot(face.first.x - chain.back().second.x,
                           face.first.y - chain.back().second.y) < 1e-6 &&
                face.second.y > chain.back().second.y) {
                chain.push_back(face);
                more = true;
                break;
            }
    }
    return chain;
}

WallWater::Face WallCheck::faceForce(const Point& foot, const Point& head,
                                     const Point& about) const
{
    constexpr int kFaceSteps = 100;
    WallWater::Face face{foot, head};
    const double run = head.x - foot.x, rise = head.y - foot.y;
    // Only a face: ground flatter than 45 degrees carries the water standing on it.
    if (!(rise > kTiny) || std::fabs(run) > rise)
        return face;
    for (int i = 0; i < kFaceSteps; ++i) {
        const double t = (i + 0.5) / kFaceSteps;
        const double x = foot.x + t * run, z = foot.y + t * rise;
        // The water just in front of the face.
        const double u = m_Section.porePressure(x - kPlaneProbe, z);
        if (!(u > 0.0))
            continue;
        // Normal to the face, onto it: u dz toward the back, u dx down.
        const double fh = u * rise / kFaceSteps, fv = u * run / kFaceSteps;
        face.horizontal += fh;
        face.vertical += fv;
        face.moment += fh * (z - about.y) + fv * (x - about.x);
    }
    return face;
}

void WallCheck::faceWater(const WallShape& wall,
                          const std::vector<std::pair<Point, Point>>& faces, Uplift& up) const
{
    if (!m_Section.hasWater())
        return;
    for (const auto& [foot, head] : faces) {
        const WallWater::Face* read = nullptr;
        if (wall.water)
            for (const WallWater::Face& face : wall.water->faces)
                if (face.foot.x == foot.x && face.foot.y == foot.y && face.head.x == head.x &&
                    face.head.y == head.y) {
                    read = &face;
                    break;
                }
        const WallWater::Face face = read ? *read : faceForce(foot, head, wall.toe);
        const Point& about = read ? wall.water->about : wall.toe;
        // Its moment about the toe: taken about another point, the forces' lever arms differ
        // by the offset of that point.
        up.horizontal -= face.horizontal;
        up.vertical -= face.vertical;
        up.moment -= face.moment + face.horizontal * (about.y - wall.toe.y) +
                     face.vertical * (about.x - wall.toe.x);
    }
}

void WallCheck::readWater(WallShape& wall, WallWater& water) const
{
    water = WallWater{};
    water.about = wall.toe;
    if (m_Section.hasWater()) {
        // Every face any check of the wall may take, whatever back it is pushed on.
        for (const auto& [foot, head] : faces(wall, wall.courses, true))
            water.faces.push_back(faceForce(foot, head, wall.toe));
        WallBody::readFreeWater(m_Section, wall, water);
    }
    wall.water = &water;
}

void WallCheck::base(const WallShape& wall, const WallInput& input, WallResult& r) const
{
    double b = wall.baseLength();
    double ca = (wall.heel.x - wall.toe.x) / b, sa = (wall.heel.y - wall.toe.y) / b;
    double normal = r.vertical * ca - r.horizontal * sa;
    r.driving = r.horizontal * ca + r.vertical * sa;
    r.resisting =
        std::max(0.0, normal) * std::tan(input.baseFriction * kDegree) + input.baseAdhesion * b;
    r.slidingFs = factorOf(r.resisting, r.driving);
    // Where the resultant meets the base, measured along the base from the toe: a point s
    // along it has the lever arms (s cos a, s sin a), so the net moment about the toe is
    // s (V cos a - H sin a) = s N. The stresses on the base come from N too.
    double fromToe = normal > kTiny ? (r.stabilising - r.overturning) / normal : 0.0;
    r.eccentricity = 0.5 * b - fromToe;
    r.effectiveWidth = std::max(0.0, b - 2.0 * std::fabs(r.eccentricity));
    double e = std::fabs(r.eccentricity);
    if (r.effectiveWidth > kTiny) {
        r.basePressure = normal / r.effectiveWidth;
        r.maxStress = e <= b / 6.0 ? normal / b * (1.0 + 6.0 * e / b)
                                   : 4.0 * normal / (3.0 * r.effectiveWidth);
    } else {
        r.basePressure = r.maxStress = 1e9; // the resultant leaves the base
    }
}

void WallCheck::bearing(const WallShape& wall, const WallInput& input, WallResult& r) const
{
    if (input.bearingMode == 1) {
        r.bearingCapacity = input.givenPressure;
    } else if (input.bearingMode == 2) {
        const Section& ground = input.foundation ? *input.foundation : m_Section;
        Column below, beside;
        double xm = 0.5 * (wall.toe.x + wall.heel.x), ym = 0.5 * (wall.toe.y + wall.heel.y);
        if (!ground.columnAt(xm, ym - kProbe, below) || !ground.soil(below.baseSoil))
            return;
        const DeckSoil& soil = *ground.soil(below.baseSoil);
        BearingInput in;
        in.cohesion = soil.cohesion;
        in.friction = soil.friction;
        bool wet = ground.waterTable(xm) > ym;
        in.gamma = wet ? std::max(0.0, soil.wetWeight - ground.waterWeight()) : soil.dryWeight;
        // The overburden beside the toe is an effective stress: the soil's weight down to the
        // toe's level, with the free water standing over the ground there, less the pore
        // pressure at that level (soil below the water counts at its buoyant weight).
        const double xs = wall.toe.x - kProbe;
        if (ground.columnAt(xs, wall.toe.y, beside)) {
            const double free =
                ground.waterWeight() * std::max(0.0, ground.waterTable(xs) - beside.ground);
            in.overburden =
                std::max(0.0, beside.weight + free - ground.porePressure(xs, wall.toe.y));
        }
        in.width = r.effectiveWidth;
        // The load's inclination to the normal of the base, whichever way it leans along it.
        const double b = wall.baseLength();
        const double ca = (wall.heel.x - wall.toe.x) / b, sa = (wall.heel.y - wall.toe.y) / b;
        const double normal = r.vertical * ca - r.horizontal * sa;
        in.inclination = normal > kTiny ? std::atan(std::fabs(r.driving) / normal) / kDegree : 90;
        r.bearingCapacity = BearingCapacity::ultimate(in);
    } else {
        return;
    }
    r.bearingFs = factorOf(r.bearingCapacity, r.basePressure);
}

void WallCheck::forces(const WallShape& wall, const BodyWeight& body, const Thrust& t,
                       const Uplift& up, const BodyWeight& water, WallResult& r) const
{
    double kh = m_Deck.quake.kh, down = 1.0 - m_Deck.quake.kv;
    r.weight = body.weight;
    r.thrust = t.force;
    r.vertical = body.weight * down + t.vertical - up.vertical + water.weight;
    r.horizontal = t.horizontal + kh * body.weight + up.horizontal;
    r.stabilising = body.weight * down * (body.x - wall.toe.x) + t.stabilising - up.moment +
                    water.weight * (water.x - wall.toe.x);
    r.overturning = t.overturning + kh * body.weight * (body.y - wall.toe.y) + up.overturning;
}

bool WallCheck::flatterThanSlip(const WallShape& wall, const Backfill& behind,
                                const WallInput& input) const
{
    const Point& top = wall.thrustTop();
    const double h = top.y - wall.heel.y;
    if (!(h > kTiny) || behind.levels.size() != static_cast<std::size_t>(kBackSteps))
        return false;
    const double theta = -input.backAngle;
    // The retained soil at mid-height of the chord: the level the thrust takes the wedge's
    // friction from.
    const Retained& mid = behind.levels[kBackSteps / 2];
    if (!mid.soil || !(mid.soil->friction > 0.0))
        return false;
    // Under an earthquake the static case rotated by psi: theta + psi, beta + psi.
    const double psi = std::atan2(m_Deck.quake.kh, std::max(1e-9, 1.0 - m_Deck.quake.kv)) / kDegree;
    const double phi = mid.soil->friction;
    const double beta = std::clamp(backfillSlope(top, h) + psi, -phi, phi);
    // Angle from the vertical of the slip plane of the Rankine zone that rises from the heel
    // toward the wall: 45 + beta/2 - phi/2 - asin(sin beta / sin phi)/2.
    const double ratio = std::clamp(std::sin(beta * kDegree) / std::sin(phi * kDegree), -1.0, 1.0);
    const double slip = 45.0 + 0.5 * beta - 0.5 * phi - 0.5 * std::asin(ratio) / kDegree;
    return theta + psi > slip + 1e-6;
}

WallResult WallCheck::run(const WallShape& wall, const WallInput& input) const
{
    WallResult r;
    // A gabion wall's courses, read first: the retained soil's stress is taken behind them.
    const std::vector<int> own = bodySoils(wall);
    const std::vector<std::vector<Point>>& outlines = wall.courses;
    const bool faceless = wall.faceless;
    const bool byCourses = wall.gabion && !own.empty() && !outlines.empty();
    // A course whose face the section does not show: weighing what lies in front of the back
    // line instead would take a body the wall does not have (the section gives the air under
    // a course standing out in front of the one below the fill's soil). Where only backs are
    // missing (a deck drawing the wall's fill without its courses' backs) the back line is
    // the back, and the body lies in front of it.
    if (wall.gabion && !byCourses && faceless) {
        r.refused = "the courses of the gabion wall cannot be read from the section (a course "
                    "whose face it does not show, such as one standing out in front of the "
                    "course below)";
        return r;
    }
    WallShape pushed = wall;
    // A chord flatter than the retained soil's slip plane through the heel: the thrust acts
    // on the vertical plane through the heel, and the soil in front of it moves with the wall.
    WallInput onPlane = input;
    // The retained ground behind the chord, read once: the switch and the thrust on the chord
    // read the same soil at each level.
    const Backfill chordFill = backfill(wall, input, own);
    const bool virtualBack =
        byCourses && wall.hasCourseCorner && flatterThanSlip(pushed, chordFill, input);
    Backfill planeFill;
    if (virtualBack) {
        double ground = wall.courseCorner.y;
        m_Section.groundAt(wall.heel.x, ground);
        pushed.courseCorner = {wall.heel.x, std::max(ground, wall.courseCorner.y)};
        onPlane.backAngle = 0.0;
        onPlane.wallFriction =
            std::max(0.0, backfillSlope(pushed.courseCorner, pushed.courseCorner.y - wall.heel.y));
        // The plane through the heel has levels of its own: the ground behind it, read once.
        planeFill = backfill(pushed, onPlane, own);
    }
    Thrust t = thrust(pushed, onPlane, virtualBack ? planeFill : chordFill);
    Uplift up = uplift(wall);
    // The faces the water in front presses on (no water, no faces to press on).
    const std::vector<std::pair<Point, Point>> wallFaces =
        m_Section.hasWater() ? faces(wall, outlines) : std::vector<std::pair<Point, Point>>{};
    faceWater(wall, wallFaces, up);
    // Backfill in front of the back line and below the wall's top (on the steps of a stepped
    // back, between them and the line drawn behind them) is not counted for sliding and
    // overturning: it is pushed by the wedge behind rather than held by the wall. Its weight
    // still bears on the base, so the base's stresses and bearing count it. Soil above the
    // wall's top is counted throughout.
    const double capped = bodyTop(wall, own);
    CourseWeights courses;
    if (byCourses)
        courses = WallBody::weighCourses(m_Section, pushed, outlines, own, capped);
    if (virtualBack && courses.steps.weight > 1e-9) {
        // The soil between the chord and the plane through the heel moves with the wall, as the
        // thrust's vertical part on the chord stands for it on the other side of the switch;
        // the soil on the steps in front of the chord is counted as it is there, on the base
        // only, so that no factor jumps as the chord passes the slip plane.
        WallShape chord = pushed;
        chord.courseCorner = wall.courseCorner;
        const BodyWeight onChord =
            WallBody::weighCourses(m_Section, chord, outlines, own, capped).steps;
        const BodyWeight moved = courses.body.with(courses.steps).with(onChord, -1.0);
        if (moved.weight > 1e-9)
            courses.body = moved;
        courses.steps = onChord;
    }
    // A block wall pushed by retained soil: what of it rests on the steps in front of the back
    // line is no part of the body.
    BodyWeight body = byCourses ? courses.body : WallBody::weigh(m_Section, wall);
    if (!byCourses && t.pushed)
        body = body.with(onSteps(wall, own, WallBody::outline(wall), capped), -1.0);
    // The free water standing on the wall's top and steps weighs on it as it weighs on the
    // ground in the slope analyses: the uplift under the base counts the water above them.
    WallBody::Push onTops;
    const BodyWeight water =
        WallBody::freeWater(m_Section, pushed, &onTops, toeFace(wall, wallFaces));
    up.horizontal += onTops.force;
    up.overturning += onTops.moment - onTops.force * wall.toe.y;
    forces(wall, body, t, up, water, r);
    r.baseVertical = r.vertical;
    r.overturningFs = factorOf(r.stabilising, r.overturning);
    base(wall, input, r);
    const double rise = (45.0 + 0.5 * t.friction) * kDegree;
    const double h = wall.top().y - wall.heel.y;
    r.wedge = {wall.heel.x + h / std::tan(rise), wall.top().y};
    if (input.slidingOnly)
        return r;
    BodyWeight loaded = body;
    if (byCourses) {
        if (courses.steps.weight > 1e-9)
            loaded = body.with(courses.steps);
    } else if (t.pushed) {
        loaded =
            body.with(onSteps(wall, own, WallBody::chordOutline(wall, chordTop(wall)), capped));
    }
    // A surcharge on the wall's top bears on the base: the base's resultant for the bearing
    // check (B', p, the edge stress, the capacity's inclination) takes it, sliding,
    // overturning and the eccentricity check do not (FHWA GEC 11: a surcharge over the
    // reinforced zone loads the bearing, it does not resist). Like the free water it is a
    // load: no inertia, no kv.
    const BodyWeight onTop = loadOnTop(wall.toe.x, pushed.thrustTop().x);
    const BodyWeight pressing = onTop.weight > 0.0 ? water.with(onTop) : water;
    if (loaded.weight > body.weight || onTop.weight > 0.0) {
        WallResult onBase;
        forces(wall, loaded, t, up, pressing, onBase);
        base(wall, input, onBase);
        bearing(wall, input, onBase);
        // The eccentricity check leaves the load on the top out, where it would hold the
        // resultant back toward the middle (FHWA GEC 11: a live surcharge over the
        // reinforced zone loads the bearing check, not the eccentricity check); the soil on
        // the steps, a dead load, stays in it.
        WallResult unloaded;
        forces(wall, loaded, t, up, water, unloaded);
        base(wall, input, unloaded);
        r.baseVertical = onBase.vertical;
        r.eccentricity = unloaded.eccentricity;
        r.effectiveWidth = onBase.effectiveWidth;
        r.basePressure = onBase.basePressure;
        r.maxStress = onBase.maxStress;
        r.bearingCapacity = onBase.bearingCapacity;
        r.bearingFs = onBase.bearingFs;
    } else {
        bearing(wall, input, r);
    }
    return r;
}

} // namespace solver
