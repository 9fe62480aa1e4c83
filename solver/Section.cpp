#include "Section.h"
#include "Angles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace solver {

namespace {

using section_detail::interpolate;
using section_detail::kNoLevel;
using section_detail::kOnLine;
using section_detail::kTiny;
constexpr double kSameX = 1e-7;   // m: strip edges this close are the same edge
constexpr double kFarAway = 1e30; // extent of a water line's level continuation

} // namespace

Section::Section(const DeckSection& deck)
    : m_Soils(deck.soils), m_Water(deck.water), m_Limits(deck.limits),
      m_WaterWeight(deck.waterWeight)
{
    buildStrips(deck);
    orderCoincidentLines();
    buildBreaks();
    for (const auto& soil : m_Soils) {
        m_TanPhi.push_back(std::tan(soil.friction * kDegree));
        m_Strengths.push_back({soil.cohesion, m_TanPhi.back(), soil.ru});
    }
    for (auto& strip : m_Strips)
        for (auto& line : strip.lines)
            if (const DeckSoil* s = soil(line.soil)) {
                line.hasSoil = true;
                line.dry = s->dryWeight;
                line.wet = s->wetWeight;
            }
    int lines = 0;
    for (const auto& line : m_Water) {
        unsigned char extras = 0;
        for (const auto& p : line.points) {
            if (p.lower != 0.0)
                extras |= 1;
            if (p.pressure != 0.0)
                extras |= 2;
        }
        m_WaterExtras.push_back(extras);
        if (!line.points.empty()) {
            ++lines;
            m_PlainWater = extras == 0;
            m_PlainLine = m_WaterExtras.size() - 1;
            m_PlainSorted =
                std::is_sorted(line.points.begin(), line.points.end(),
                               [](const WaterPoint& p, const WaterPoint& q) { return p.x < q.x; });
        }
    }
    m_PlainWater = m_PlainWater && lines == 1;
}

void Section::buildStrips(const DeckSection& deck)
{
    std::vector<double> xs;
    double bottom = std::numeric_limits<double>::max();
    for (const auto& s : deck.segments) {
        bottom = std::min({bottom, s.y1, s.y2});
        if (s.x2 - s.x1 > kTiny) {
            xs.push_back(s.x1);
            xs.push_back(s.x2);
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(),
                         [](double a, double b) { return std::fabs(a - b) < 1e-7; }),
             xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        Strip strip{xs[i], xs[i + 1], {}};
        double mid = 0.5 * (strip.x1 + strip.x2);
        for (const auto& s : deck.segments) {
            double dx = s.x2 - s.x1;
            if (dx <= kTiny || s.x1 > strip.x1 + 1e-7 || s.x2 < strip.x2 - 1e-7)
                continue;
            double b = (s.y2 - s.y1) / dx;
            strip.lines.push_back({s.y1 - b * s.x1, b, s.soil});
        }
        if (strip.lines.empty())
            continue;
        std::sort(strip.lines.begin(), strip.lines.end(),
                  [mid](const Line& p, const Line& q) { return p.at(mid) > q.at(mid); });
        m_Strips.push_back(std::move(strip));
    }
    if (!m_Strips.empty()) {
        m_MinX = m_Strips.front().x1;
        m_MaxX = m_Strips.back().x2;
        m_Bottom = bottom - 80.0; // the deck origin lies 80 m below the section
    }
    m_Low = m_MinX - 1e-9;
    m_High = m_MaxX + 1e-9;
    m_Whole = true;
    for (const auto& strip : m_Strips) {
        if (!m_StripEnds.empty() && strip.x1 != m_StripEnds.back())
            m_Whole = false;
        m_StripEnds.push_back(strip.x2);
        m_StripStarts.push_back(strip.x1 - 1e-9);
    }
    m_RisingEnds = m_StripEnds;
    if (!m_RisingEnds.empty())
        m_RisingEnds.back() = std::numeric_limits<double>::infinity();
}

const Section::Strip* Section::stripAt(double x) const
{
    if (m_Strips.empty() || x < m_MinX - 1e-9 || x > m_MaxX + 1e-9)
        return nullptr;
    auto it = std::upper_bound(m_Strips.begin(), m_Strips.end(), x,
                               [](double v, const Strip& s) { return v < s.x2; });
    if (it == m_Strips.end())
        it = m_Strips.end() - 1;
    if (x < it->x1 - 1e-9)
        return nullptr; // a gap between two parts of the section
    return &*it;
}

int Section::soilOver(double x, double y) const
{
    const auto it = std::lower_bound(m_Strips.begin(), m_Strips.end(), x - 1e-9,
                                     [](const Strip& s, double v) { return s.x2 < v; });
    if (it == m_Strips.end() || x < it->x1 + 1e-9)
        return 0;
    int over = 0;
    for (const Line& line : it->lines) {
        if (!(line.at(x) > y + kOnLine))
            break;
        over = line.soil;
    }
    return soil(over) ? over : 0;
}

void Section::layersAt(double x, std::vector<Layer>& layers) const
{
    layers.clear();
    const std::vector<Boundary> lines = boundariesAt(x, false);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const double top = lines[k].level;
        const double bottom = k + 1 < lines.size() ? lines[k + 1].level : std::min(m_Bottom, top);
        if (bottom < top)
            layers.push_back({top, bottom, lines[k].soil});
    }
}

bool Section::behind(double& x) const
{
    const auto edge = std::lower_bound(m_Breaks.begin(), m_Breaks.end(), x - kSameX);
    if (edge != m_Breaks.end() && *edge < x + kSameX)
        x = *edge;
    return x < m_MaxX;
}

std::vector<Section::Boundary> Section::boundariesAt(double x, bool ahead) const
{
    std::vector<Boundary> boundaries;
    const auto it = ahead ? std::lower_bound(m_Strips.begin(), m_Strips.end(), x - kSameX,
                                             [](const Strip& s, double v) { return s.x2 < v; })
                          : std::upper_bound(m_Strips.begin(), m_Strips.end(), x + kSameX,
                                             [](double v, const Strip& s) { return v < s.x2; });
    if (it == m_Strips.end() || (ahead ? !(x > it->x1 + kSameX) : x < it->x1 - kSameX))
        return boundaries;
    for (const Line& line : it->lines)
        boundaries.push_back({line.at(x), soil(line.soil) ? line.soil : 0});
    return boundaries;
}

bool Section::groundAt(double x, double& y) const
{
    std::size_t hint = 0;
    return groundAt(x, y, hint);
}

bool Section::groundAt(double x, double& y, std::size_t& hint) const
{
    Walk walk(*this);
    walk.setStrip(hint);
    bool found = walk.groundAt(x, y);
    hint = walk.strip();
    return found;
}

bool Section::columnAt(double x, double y, double table, Column& column, std::size_t& hint) const
{
    Walk walk(*this);
    walk.setStrip(hint);
    bool found = walk.columnAt(x, y, table, column);
    hint = walk.strip();
    return found;
}

double Section::waterTable(double x, std::size_t& hint) const
{
    Walk walk(*this);
    walk.setPiece(hint);
    double level = walk.waterTable(x);
    hint = walk.piece();
    return level;
}

bool Section::columnAt(double x, double y, Column& column) const
{
    std::size_t hint = 0;
    return columnAt(x, y, m_Water.empty() ? kNoLevel : waterTable(x), column, hint);
}

int Section::weakerSoil(double x, double y, double weight, int above, int below) const
{
    // Shear strength c' + sigma'v tan phi' of each soil at the point; on a tie the soil below.
    auto strength = [&](int number) {
        const DeckSoil* s = soil(number);
        if (!s)
            return 0.0;
        double u = s->ru > 0.0 ? s->ru * weight : porePressure(x, y);
        return s->cohesion + std::max(0.0, weight - u) * tanPhi(number);
    };
    return strength(above) < strength(below) ? above : below;
}

void Section::orderCoincidentLines()
{
    // Where boundaries coincide over a strip (a soil pinching out along the top of another),
    // the soil under them is that of the one lying lowest where they part: the order of the
    // segments in the deck must not matter.
    for (std::size_t i = 0; i < m_Strips.size(); ++i) {
        auto& lines = m_Strips[i].lines;
        const double x1 = m_Strips[i].x1, x2 = m_Strips[i].x2;
        auto same = [&](const Line& p, const Line& q) {
            return std::fabs(p.at(x1) - q.at(x1)) < kOnLine &&
                   std::fabs(p.at(x2) - q.at(x2)) < kOnLine;
        };
        for (std::size_t first = 0; first < lines.size();) {
            std::size_t last = first + 1;
            while (last < lines.size() && same(lines[first], lines[last]))
                ++last;
            if (last - first > 1) {
                auto begin = lines.begin() + static_cast<std::ptrdiff_t>(first);
                auto end = lines.begin() + static_cast<std::ptrdiff_t>(last);
                std::sort(begin, end, [](const Line& p, const Line& q) {
                    return std::tie(p.soil, p.b, p.a) < std::tie(q.soil, q.b, q.a);
                });
                for (auto it = begin + 1; it != end; ++it) // insertion sort: a few lines
                    for (auto j = it; j != begin && lineAbove(i, *j, *(j - 1)); --j)
                        std::iter_swap(j, j - 1);
            }
            first = last;
        }
    }
}

bool Section::lineAbove(std::size_t strip, const Line& p, const Line& q) const
{
    int side = divergence(strip, p, q, 1);
    if (side == 0)
        side = divergence(strip, p, q, -1);
    if (side == 0)
        return p.soil < q.soil;
    return side > 0;
}

int Section::divergence(std::size_t strip, Line p, Line q, int step) const
{
    // Follows both boundaries strip by strip (the continuation of a boundary is the line of
    // the same soil through its end point) until they part: +1 when p runs above q there.
    auto continuation = [&](const Strip& next, const Line& line, double x, double y, Line& out) {
        bool found = false;
        for (const auto& c : next.lines) {
            if (c.soil != line.soil || std::fabs(c.at(x) - y) >= kOnLine)
                continue;
            if (!found || std::fabs(c.b - line.b) < std::fabs(out.b - line.b))
                out = c;
            found = true;
        }
        return found;
    };
    std::size_t k = strip;
    for (std::size_t n = 0; n < m_Strips.size(); ++n) {
        const Strip& here = m_Strips[k];
        if ((step > 0 && k + 1 >= m_Strips.size()) || (step < 0 && k == 0))
            return 0;
        k = step > 0 ? k + 1 : k - 1;
        const Strip& next = m_Strips[k];
        double x = step > 0 ? here.x2 : here.x1;
        if (std::fabs((step > 0 ? next.x1 : next.x2) - x) > kSameX)
            return 0; // a gap in the section
        Line pn, qn;
        if (!continuation(next, p, x, p.at(x), pn) || !continuation(next, q, x, q.at(x), qn))
            return 0;
        double far = step > 0 ? next.x2 : next.x1;
        double d = pn.at(far) - qn.at(far);
        if (std::fabs(d) >= kOnLine)
            return d > 0.0 ? 1 : -1;
        p = pn;
        q = qn;
    }
    return 0;
}

void Section::buildBreaks()
{
    m_Lines.clear();
    m_Breaks.clear();
    for (const auto& strip : m_Strips) {
        m_Breaks.push_back(strip.x1);
        m_Breaks.push_back(strip.x2);
        for (const auto& line : strip.lines)
            m_Lines.push_back({strip.x1, strip.x2, line.a, line.b});
    }
    std::size_t boundaryPieces = m_Lines.size();
    auto addPolyline = [&](const std::vector<WaterPoint>& points, double WaterPoint::*field) {
        auto level = [&](const WaterPoint& p) { return p.*field; };
        m_Lines.push_back({-kFarAway, points.front().x, level(points.front()), 0.0});
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const WaterPoint& p = points[i];
            const WaterPoint& q = points[i + 1];
            m_Breaks.push_back(p.x);
            double dx = q.x - p.x;
            if (dx <= kTiny)
                continue;
            double b = (level(q) - level(p)) / dx;
            m_Lines.push_back({p.x, q.x, level(p) - b * p.x, b});
        }
        m_Breaks.push_back(points.back().x);
        m_Lines.push_back({points.back().x, kFarAway, level(points.back()), 0.0});
    };
    for (const auto& line : m_Water) {
        if (line.points.empty())
            continue;
        addPolyline(line.points, &WaterPoint::y);
        bool limited = std::all_of(line.points.begin(), line.points.end(),
                                   [](const WaterPoint& p) { return p.lower != 0.0; });
        if (limited)
            addPolyline(line.points, &WaterPoint::lower);
    }
    // Where a water line crosses the ground or a boundary the unit weights change.
    for (std::size_t w = boundaryPieces; w < m_Lines.size(); ++w) {
        for (std::size_t k = 0; k < boundaryPieces; ++k) {
            const BreakLine& p = m_Lines[w];
            const BreakLine& q = m_Lines[k];
            double lo = std::max(p.x1, q.x1), hi = std::min(p.x2, q.x2);
            double db = p.b - q.b;
            if (hi <= lo || std::fabs(db) < 1e-12)
                continue;
            double x = (q.a - p.a) / db;
            if (x > lo && x < hi)
                m_Breaks.push_back(x);
        }
    }
    for (const BreakLine& line : m_Lines) {
        if (line.b == 0.0) {
            if (!std::isnan(line.a)) // a level that is no number is crossed nowhere
                m_LevelLines.push_back({line.x1, line.x2, line.a});
        } else
            m_SlopedLines.push_back({line.x1, line.x2, line.a, line.b, 1.0 + line.b * line.b});
    }
    // From the highest level down: a circle's crossings end at the first line below it.
    std::stable_sort(m_LevelLines.begin(), m_LevelLines.end(),
                     [](const LevelLine& p, const LevelLine& q) { return p.a > q.a; });
    std::sort(m_Breaks.begin(), m_Breaks.end());
    m_Breaks.erase(std::unique(m_Breaks.begin(), m_Breaks.end(),
                               [](double a, double b) { return std::fabs(a - b) < kSameX; }),
                   m_Breaks.end());
}

std::size_t Section::breaks(double xa, double xb, double* out) const
{
    const double *first = nullptr, *last = nullptr;
    breaksBetween(xa, xb, first, last);
    std::copy(first, last, out);
    return static_cast<std::size_t>(last - first);
}

std::size_t Section::circleCrossings(double xc, double yc, double r, double xa, double xb,
                                     double* out) const
{
    // A line's crossings with the circle are the roots of (x - xc)^2 + (a + b x - yc)^2 = r^2
    // in u = x - xc, on the lower half where a + b x - yc = k + b u < 0, with k = a + b xc - yc.
    const double bottom = yc - r;
    double* o = out;
    // A level line (b = 0): k = a - yc, k + b u has k's sign, 1 + b^2 = 1 and the roots
    // (-b k -+ root) / 1 are -root and root, to the bit. Below the centre only.
    const double rr = r * r;
    for (const LevelLine& line : m_LevelLines) {
        if (line.a < bottom)
            break; // and every line after it
        const double lo = std::max(line.x1, xa), hi = std::min(line.x2, xb);
        if (hi <= lo || !(line.a < yc))
            continue;
        const double k = line.a - yc;
        const double disc = rr - k * k;
        if (disc <= 0.0)
            continue;
        const double root = std::sqrt(disc);
        const double x1 = xc - root, x2 = xc + root;
        if (x1 > lo && x1 < hi)
            *o++ = x1;
        if (x2 > lo && x2 < hi)
            *o++ = x2;
    }
    for (const SlopedLine& line : m_SlopedLines) {
        const double lo = std::max(line.x1, xa), hi = std::min(line.x2, xb);
        if (hi <= lo || std::max(line.a + line.b * lo, line.a + line.b * hi) < bottom)
            continue;
        const double k = line.a + line.b * xc - yc;
        const double bb = line.bb;
        const double disc = bb * r * r - k * k;
        if (disc <= 0.0)
            continue;
        const double root = std::sqrt(disc);
        const double u1 = (-line.b * k - root) / bb, u2 = (-line.b * k + root) / bb;
        const double x1 = xc + u1, x2 = xc + u2;
        if (x1 > lo && x1 < hi && k + line.b * u1 < 0.0)
            *o++ = x1;
        if (x2 > lo && x2 < hi && k + line.b * u2 < 0.0)
            *o++ = x2;
    }
    return static_cast<std::size_t>(o - out);
}

std::size_t Section::polylineCrossings(const std::vector<Point>& points, double* out) const
{
    double* o = out;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point& p = points[i];
        const Point& q = points[i + 1];
        double dx = q.x - p.x;
        if (dx <= kTiny)
            continue;
        double slope = (q.y - p.y) / dx;
        for (const auto& line : m_Lines) {
            double lo = std::max(line.x1, p.x), hi = std::min(line.x2, q.x);
            if (hi <= lo)
                continue;
            double db = line.b - slope;
            if (std::fabs(db) < 1e-12)
                continue;
            double x = (p.y - slope * p.x - line.a) / db;
            if (x > lo && x < hi)
                *o++ = x;
        }
    }
    return static_cast<std::size_t>(o - out);
}

double Section::waterTables(double x) const
{
    double level = kNoLevel;
    for (const auto& line : m_Water) {
        if (line.points.empty())
            continue;
        bool present = false;
        level = std::max(level, interpolate<&WaterPoint::y>(line.points, x, present));
    }
    return level;
}

double Section::porePressure(double x, double y) const
{
    for (std::size_t i = 0; i < m_Water.size(); ++i) {
        const auto& line = m_Water[i];
        if (line.points.empty())
            continue;
        bool present = false;
        double top = interpolate<&WaterPoint::y>(line.points, x, present);
        if (y > top)
            continue;
        if (m_WaterExtras[i] & 1) {
            bool limited = false;
            double lower = interpolate<&WaterPoint::lower>(line.points, x, limited);
            if (limited && y < lower)
                continue;
        }
        double extra = (m_WaterExtras[i] & 2)
                           ? interpolate<&WaterPoint::pressure>(line.points, x, present)
                           : 0.0;
        return m_WaterWeight * (top - y) + extra;
    }
    return 0.0;
}

bool Section::belowALimit(double x, double y) const
{
    for (const auto& limit : m_Limits) {
        double dx = limit.x2 - limit.x1;
        if (dx <= kTiny || x < limit.x1 || x > limit.x2)
            continue;
        double ly = limit.y1 + (limit.y2 - limit.y1) * (x - limit.x1) / dx;
        if (y < ly)
            return true;
    }
    return false;
}

} // namespace solver
