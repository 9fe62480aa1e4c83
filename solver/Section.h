#pragma once

#include "Deck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace solver {

namespace section_detail {

constexpr double kTiny = 1e-9;
constexpr double kNoLevel = -1e30;
constexpr double kOnLine = 1e-6; // m: a point this close to a boundary lies on it

// A water line level at x, extended horizontally beyond its ends; present is false where a
// lower limit is asked and the line has none there.
template <double WaterPoint::*field>
inline double interpolate(const std::vector<WaterPoint>& points, double x, bool& present)
{
    constexpr bool lower = field == &WaterPoint::lower;
    present = true;
    if (points.size() == 1 || x <= points.front().x) {
        present = !lower || points.front().*field != 0.0;
        return points.front().*field;
    }
    if (x >= points.back().x) {
        present = !lower || points.back().*field != 0.0;
        return points.back().*field;
    }
    auto it = std::upper_bound(points.begin(), points.end(), x,
                               [](double v, const WaterPoint& p) { return v < p.x; });
    const WaterPoint& b = *it;
    const WaterPoint& a = *(it - 1);
    double dx = b.x - a.x;
    double t = dx > kTiny ? (x - a.x) / dx : 0.0;
    if (lower)
        present = a.lower != 0.0 && b.lower != 0.0;
    return a.*field + t * (b.*field - a.*field);
}

} // namespace section_detail

// What a vertical line through the section meets between the ground and a base point.
struct Column
{
    double ground = 0.0;   // ground level
    double weight = 0.0;   // soil weight per unit plan area above the base, kN/m2
    double centroid = 0.0; // level of the centre of that weight
    int baseSoil = 0;      // soil number at the base point (0 none)
};

// One soil met going down a vertical line, between two boundaries.
struct Layer
{
    double top = 0.0, bottom = 0.0;
    int soil = 0; // 0 for none
};

// What the base of a slice takes of its soil.
struct SoilStrength
{
    double cohesion = 0.0;
    double tanPhi = 0.0;
    double ru = 0.0;
};

// A straight piece of a line the slices must not straddle: a soil boundary within one strip,
// or a piece of a water line.
struct BreakLine
{
    double x1 = 0.0, x2 = 0.0; // extent
    double a = 0.0, b = 0.0;   // y = a + b x
    double at(double x) const { return a + b * x; }
};

// The section as the slices see it: the boundary segments cut into vertical strips, in each
// strip the segments crossing it ordered from the top down; the soil between two of them is
// the soil of the upper one. The water lines give the pore pressure and the water table.
class Section
{
public:
    explicit Section(const DeckSection& deck);

    bool empty() const { return m_Strips.empty(); }
    double minX() const { return m_MinX; }
    double maxX() const { return m_MaxX; }
    double bottom() const { return m_Bottom; }

    // Ground level at x; false outside the section.
    bool groundAt(double x, double& y) const;
    // The same from the strip of the caller's previous look-up (start with 0).
    bool groundAt(double x, double& y, std::size_t& hint) const;
    // Soil weight between the ground and level y at x; false outside the section. A level on
    // a boundary between two soils (within a micron) takes the weaker of them: a base lying
    // along the boundary shears through whichever soil gives way first, so that its factor is
    // the limit of the factors of bases a hair's breadth inside the weaker soil.
    bool columnAt(double x, double y, Column& column) const;
    // The same with the water table at x already known (waterTable(x)); hint is the strip of
    // the caller's previous look-up (start with 0), for callers walking along x.
    bool columnAt(double x, double y, double table, Column& column, std::size_t& hint) const;
    // The soil lying on the point (x, y) from the front: that of the lowest boundary above the
    // point at x, in the strip ending at x (or holding it); 0 for none (air, or outside the
    // section).
    int soilOver(double x, double y) const;
    // The layers met going down the vertical at x from the ground, thin ones included, in the
    // strip right behind x (as boundariesAt finds it): each from its boundary down to the next
    // one, the lowest down to the section's bottom. Empty outside the section.
    void layersAt(double x, std::vector<Layer>& layers) const;
    // The abscissa at which a look-up reads the strip right behind x, the strip starting at x
    // or holding it: x, or the strip edge lying within a tenth of a micron of it (a look-up on
    // an edge takes the strip starting there). False where no strip lies behind x (at or past
    // the section's end). A stratum however thin that begins at x is the one read there, and
    // no offset decides which strip lies behind.
    bool behind(double& x) const;
    // The same as columnAt in the strip right behind x, read at x; false where there is none
    // (or a gap there).
    bool columnBehind(double x, double y, Column& column) const
    {
        return behind(x) && columnAt(x, y, column);
    }
    // A boundary of the section where it crosses an abscissa: its level there and the soil
    // under it (0 for none of the deck's).
    struct Boundary
    {
        double level = 0.0;
        int soil = 0;
    };
    // The boundaries of the strip right behind x (as columnBehind finds it), or with `ahead`
    // of the strip right in front of it (ending at x, or holding it), at x, from the top down.
    // Empty where there is no such strip.
    std::vector<Boundary> boundariesAt(double x, bool ahead) const;
    bool hasWater() const { return !m_Water.empty(); }
    // True when every abscissa from xa to xb lies within the section's extent and the
    // section has no gap: a look-up there always finds a strip.
    bool spans(double xa, double xb) const
    {
        return m_Whole && !m_Strips.empty() && xa >= m_Low && xb <= m_High;
    }
    // Abscissas strictly between xa and xb where the section changes its course: strip edges
    // (every vertex of the profile and of the boundaries), water-line vertices and the points
    // where a water line crosses the ground or a boundary. Written to out, in increasing
    // order, at most breakRoom() of them; returns how many.
    std::size_t breaks(double xa, double xb, double* out) const;
    std::size_t breakRoom() const { return m_Breaks.size(); }
    // The same where they are kept: from first up to last.
    void breaksBetween(double xa, double xb, const double*& first, const double*& last) const
    {
        const double* const end = m_Breaks.data() + m_Breaks.size();
        first = std::upper_bound(m_Breaks.data(), end, xa);
        last = first;
        while (last != end && *last < xb)
            ++last;
    }
    // Abscissas strictly between xa and xb where the lower half of the circle crosses a soil
    // boundary or a water line, unsorted, at most crossingRoom() of them; returns how many.
    std::size_t circleCrossings(double xc, double yc, double r, double xa, double xb,
                                double* out) const;
    std::size_t crossingRoom() const { return 2 * m_Lines.size(); }
    // The same for a polyline given in increasing x: at most crossingRoom() for each of its
    // pieces.
    std::size_t polylineCrossings(const std::vector<Point>& points, double* out) const;
    // Pore pressure at (x, y) from the water lines, kPa.
    double porePressure(double x, double y) const;
    // The same with the water table at x already known (waterTable(x)).
    double porePressure(double x, double y, double table) const;
    // True when the only water line gives the table, with the pressure below it
    // hydrostatic: porePressure(x, y, table) is then waterWeight() (table - y) + 0 for a
    // table above -1e30 and y at or below it.
    bool plainWater() const { return m_PlainWater; }
    // Level of the water table at x (the top of the first water zone), or -1e30 when none.
    double waterTable(double x) const;
    // The same from the piece of the water line of the caller's previous look-up (start with
    // 0), for callers walking along x.
    double waterTable(double x, std::size_t& hint) const;
    // True when (x, y) lies below one of the limit lines.
    bool belowLimit(double x, double y) const { return !m_Limits.empty() && belowALimit(x, y); }
    bool hasLimits() const { return !m_Limits.empty(); }

    const DeckSoil* soil(int number) const
    {
        return number < 1 || number > static_cast<int>(m_Soils.size())
                   ? nullptr
                   : &m_Soils[static_cast<std::size_t>(number - 1)];
    }
    // tan phi' of a soil, 0 for none.
    double tanPhi(int number) const
    {
        return number < 1 || number > static_cast<int>(m_TanPhi.size())
                   ? 0.0
                   : m_TanPhi[static_cast<std::size_t>(number - 1)];
    }
    double waterWeight() const { return m_WaterWeight; }

    class Walk;

private:
    struct Line
    {
        double a = 0.0; // y = a + b x
        double b = 0.0;
        int soil = 0;
        bool hasSoil = false; // the soil is one of the deck's: its unit weights follow
        double dry = 0.0, wet = 0.0;
        double at(double x) const { return a + b * x; }
    };
    struct Strip
    {
        double x1 = 0.0, x2 = 0.0;
        std::vector<Line> lines; // from the top down
    };

    const Strip* stripAt(double x) const;
    void buildStrips(const DeckSection& deck);
    void orderCoincidentLines();
    int divergence(std::size_t strip, Line p, Line q, int step) const;
    bool lineAbove(std::size_t strip, const Line& p, const Line& q) const;
    void buildBreaks();
    int weakerSoil(double x, double y, double weight, int above, int below) const;
    double waterTables(double x) const;
    bool belowALimit(double x, double y) const;

    std::vector<Strip> m_Strips;
    // The strips' right edges, and their left edges less the tolerance of a look-up, side by
    // side for the walk from strip to strip.
    std::vector<double> m_StripEnds, m_StripStarts;
    // The right edges again, the last one infinite: a rising walk stops at the last strip
    // without counting.
    std::vector<double> m_RisingEnds;
    double m_Low = 0.0, m_High = 0.0; // the section's extent widened by that tolerance
    bool m_Whole = false;             // every strip starts where the one before ends
    std::vector<BreakLine> m_Lines;   // boundary pieces and water-line pieces
    // The same lines for a circle's crossings: the level ones apart, the others with 1 + b^2.
    struct LevelLine
    {
        double x1, x2, a;
    };
    struct SlopedLine
    {
        double x1, x2, a, b, bb;
    };
    std::vector<LevelLine> m_LevelLines;
    std::vector<SlopedLine> m_SlopedLines;
    std::vector<double> m_Breaks;     // sorted
    std::vector<DeckSoil> m_Soils;
    std::vector<WaterLine> m_Water;
    std::vector<double> m_TanPhi;
    std::vector<SoilStrength> m_Strengths;    // per soil, side by side
    std::vector<unsigned char> m_WaterExtras; // per line: 1 a lower limit, 2 added pressure
    // One water line, with neither a lower limit nor an added pressure: its level is the
    // water table and the pressure below it is hydrostatic.
    bool m_PlainWater = false;
    std::size_t m_PlainLine = 0; // that line
    bool m_PlainSorted = false;  // its points in increasing x
    std::vector<Limit> m_Limits;
    double m_WaterWeight = 9.81;
    double m_MinX = 0.0, m_MaxX = 0.0, m_Bottom = 0.0;
};

// The look-ups of a walk along x, the slices of one surface after another: the answers of
// columnAt, waterTable and groundAt with a hint, with the section's arrays taken once.
class Section::Walk
{
public:
    explicit Walk(const Section& section)
        : m_Section(section), m_Ends(section.m_StripEnds.data()),
          m_RisingEnds(section.m_RisingEnds.data()),
          m_Starts(section.m_StripStarts.data()), m_Strips(section.m_Strips.data()),
          m_Count(section.m_StripEnds.size()), m_Low(section.m_Low), m_High(section.m_High),
          m_Strengths(section.m_Strengths.data()),
          m_SoilCount(static_cast<unsigned>(section.m_Strengths.size()))
    {
        if (section.m_PlainWater && section.m_PlainSorted) {
            const auto& points = section.m_Water[section.m_PlainLine].points;
            m_Water = points.data();
            m_WaterCount = points.size();
        }
    }

    // The strip of the last look-up, and the piece of the water line (from 1).
    std::size_t strip() const { return m_Strip; }
    void setStrip(std::size_t strip) { m_Strip = strip < m_Count ? strip : 0; }
    void setPiece(std::size_t piece)
    {
        m_Piece = m_WaterCount < 2 ? 1 : std::clamp<std::size_t>(piece, 1, m_WaterCount - 1);
    }
    std::size_t piece() const { return m_Piece; }

    // With Rising the abscissas asked of columnAt and waterTable never decrease, are numbers
    // and lie within the section's extent (spans()); groundAt may step back in between, to no
    // abscissa above the next asked: the walk then never looks back.
    template <bool Centroid = true, bool Rising = false>
    bool columnAt(double x, double y, double table, Column& column);
    template <bool Rising = false> double waterTable(double x);
    // A rising walk over the abscissas from xa to xb, both asked of waterTable or lying
    // between those asked: where the only water line reaches beyond both, every look-up
    // finds its piece between two of its points, and its ends are not looked at.
    void risingOver(double xa, double xb)
    {
        m_Inside = m_Water && m_WaterCount >= 2 && xa > m_Water[0].x &&
                   xb < m_Water[m_WaterCount - 1].x;
    }
    bool groundAt(double x, double& y);

    // The strength of a soil, null for none.
    const SoilStrength* strength(int number) const
    {
        const unsigned i = static_cast<unsigned>(number) - 1u;
        return i < m_SoilCount ? &m_Strengths[i] : nullptr;
    }

private:
    template <bool Rising> const Strip* stripAt(double x);

    const Section& m_Section;
    const double* m_Ends;
    const double* m_RisingEnds;
    const double* m_Starts;
    const Strip* m_Strips;
    std::size_t m_Count;
    double m_Low, m_High;
    const SoilStrength* m_Strengths;
    unsigned m_SoilCount;
    const WaterPoint* m_Water = nullptr; // the only water line, where its level is the table
    std::size_t m_WaterCount = 0;
    std::size_t m_Strip = 0;
    std::size_t m_Piece = 1;
    bool m_Inside = false; // see risingOver()
};

template <bool Rising>
[[gnu::always_inline]] inline const Section::Strip* Section::Walk::stripAt(double x)
{
    // The strip Section::stripAt(x) finds, found by walking from the last one.
    const double* ends = m_Ends;
    const std::size_t count = m_Count;
    if constexpr (!Rising)
        if (count == 0 || x < m_Low || x > m_High)
            return nullptr;
    std::size_t i = m_Strip;
    if constexpr (Rising) {
        // x is a number: the infinite last edge ends the walk at the last strip.
        const double* rising = m_RisingEnds;
        while (!(x < rising[i]))
            ++i;
    } else {
        while (i + 1 < count && !(x < ends[i]))
            ++i;
    }
    // The last look-up left i where x' >= ends[i - 1], for an x' <= x when rising.
    if constexpr (!Rising)
        while (i > 0 && x < ends[i - 1])
            --i;
    m_Strip = i;
    // Rising, x >= ends[i - 1], the start of strip i in a section without gaps.
    if constexpr (!Rising)
        if (x < m_Starts[i])
            return nullptr; // a gap between two parts of the section
    return &m_Strips[i];
}

template <bool Centroid, bool Rising>
[[gnu::always_inline]] inline bool Section::Walk::columnAt(double x, double y, double table,
                                                           Column& column)
{
    using namespace section_detail;
    const Strip* strip = stripAt<Rising>(x);
    if (!Rising && !strip) // rising, a strip is always found
        return false;
    const Line* line = strip->lines.data();
    const Line* const last = &strip->lines.back();
    column = Column();
    column.ground = line->at(x);
    double moment = 0.0;
    int above = 0; // soil of the lowest layer reaching above the level
    int below = 0; // soil below a boundary passing through the level
    double top = column.ground;
    const double ceiling = y + kOnLine;
    // Each layer from its line down to the next line or the level, whichever is higher; the
    // last line's layer reaches the level.
    auto layer = [&](const Line& line, double next, double bottom) {
        if (top < ceiling) {
            below = line.soil; // the last of coincident lines holds the soil under them
            top = next;
            return;
        }
        if (line.hasSoil) {
            // Dry above the water table, wet below it.
            double split = std::clamp(table, bottom, top);
            double dry = line.dry * (top - split), wet = line.wet * (split - bottom);
            column.weight += dry + wet;
            if constexpr (Centroid)
                moment += dry * 0.5 * (top + split) + wet * 0.5 * (split + bottom);
        }
        above = line.soil;
        top = next;
    };
    const double floor = y - kOnLine;
    for (; !(top <= floor); ++line) {
        const bool final = line == last;
        const double next = final ? y : line[1].at(x); // top of the line below
        layer(*line, next, std::max(next, y));
        if (final)
            break;
    }
    if constexpr (Centroid)
        column.centroid =
            column.weight > kTiny ? moment / column.weight : 0.5 * (column.ground + y);
    if (below == 0 || above == 0 || above == below)
        column.baseSoil = above != 0 ? above : below;
    else
        column.baseSoil = m_Section.weakerSoil(x, y, column.weight, above, below);
    return true;
}

template <bool Rising> [[gnu::always_inline]] inline double Section::Walk::waterTable(double x)
{
    using namespace section_detail;
    if (!m_Water)
        return m_Section.waterTable(x);
    // The piece interpolate() finds (the first point beyond x), found by walking from the last.
    const WaterPoint* points = m_Water;
    const std::size_t count = m_WaterCount;
    double level = 0.0;
    // Rising inside the line (risingOver), points[0].x < x < points[count - 1].x.
    const bool inside = Rising && m_Inside;
    if (!inside && (count == 1 || x <= points[0].x)) {
        level = points[0].y;
    } else if (!inside && x >= points[count - 1].x) {
        level = points[count - 1].y;
    } else {
        std::size_t j = m_Piece;
        if (inside) {
            while (!(x < points[j].x)) // the last point lies beyond x
                ++j;
        } else {
            while (j + 1 < count && !(x < points[j].x))
                ++j;
        }
        if constexpr (!Rising) // else x >= points[j - 1].x already, as for the strips
            while (j > 1 && x < points[j - 1].x)
                --j;
        m_Piece = j;
        const WaterPoint& b = points[j];
        const WaterPoint& a = points[j - 1];
        double dx = b.x - a.x;
        double t = dx > kTiny ? (x - a.x) / dx : 0.0;
        level = a.y + t * (b.y - a.y);
    }
    return std::max(kNoLevel, level);
}

inline bool Section::Walk::groundAt(double x, double& y)
{
    const Strip* strip = stripAt<false>(x);
    if (!strip)
        return false;
    y = strip->lines.front().at(x);
    // On a vertical face the lower of the two grounds meeting there is the ground.
    if (std::fabs(x - strip->x1) < 1e-9 && strip != m_Strips &&
        std::fabs((strip - 1)->x2 - x) < 1e-9)
        y = std::min(y, (strip - 1)->lines.front().at(x));
    return true;
}

inline double Section::waterTable(double x) const
{
    using namespace section_detail;
    if (!m_PlainWater)
        return waterTables(x);
    bool present = false;
    return std::max(kNoLevel, interpolate<&WaterPoint::y>(m_Water[m_PlainLine].points, x, present));
}

inline double Section::porePressure(double x, double y, double table) const
{
    using section_detail::kNoLevel;
    // The level of the only water line is the table itself when it lies above kNoLevel.
    if (m_PlainWater && table > kNoLevel)
        return y > table ? 0.0 : m_WaterWeight * (table - y) + 0.0;
    return porePressure(x, y);
}

} // namespace solver
