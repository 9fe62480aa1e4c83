#pragma once

#include "Deck.h"

#include <vector>

namespace solver {

// What a vertical line through the section meets between the ground and a base point.
struct Column
{
    double ground = 0.0;   // ground level
    double weight = 0.0;   // soil weight per unit plan area above the base, kN/m2
    double centroid = 0.0; // level of the centre of that weight
    int baseSoil = 0;      // soil number at the base point (0 none)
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
    bool hasWater() const { return !m_Water.empty(); }
    // Abscissas strictly between xa and xb where the section changes its course: strip edges
    // (every vertex of the profile and of the boundaries), water-line vertices and the points
    // where a water line crosses the ground or a boundary. Appended to out, unsorted.
    void breaks(double xa, double xb, std::vector<double>& out) const;
    // Abscissas strictly between xa and xb where the lower half of the circle crosses a soil
    // boundary or a water line.
    void circleCrossings(double xc, double yc, double r, double xa, double xb,
                         std::vector<double>& out) const;
    // The same for a polyline given in increasing x.
    void polylineCrossings(const std::vector<Point>& points, std::vector<double>& out) const;
    // Pore pressure at (x, y) from the water lines, kPa.
    double porePressure(double x, double y) const;
    // Level of the water table at x (the top of the first water zone), or -1e30 when none.
    double waterTable(double x) const;
    // True when (x, y) lies below one of the limit lines.
    bool belowLimit(double x, double y) const;

    const DeckSoil* soil(int number) const;
    // tan phi' of a soil, 0 for none.
    double tanPhi(int number) const
    {
        return number < 1 || number > static_cast<int>(m_TanPhi.size())
                   ? 0.0
                   : m_TanPhi[static_cast<std::size_t>(number - 1)];
    }
    double waterWeight() const { return m_WaterWeight; }

private:
    struct Line
    {
        double a = 0.0; // y = a + b x
        double b = 0.0;
        int soil = 0;
        double at(double x) const { return a + b * x; }
    };
    struct Strip
    {
        double x1 = 0.0, x2 = 0.0;
        std::vector<Line> lines; // from the top down
    };

    const Strip* stripAt(double x) const;
    const Strip* stripAt(double x, std::size_t& hint) const;
    void buildStrips(const DeckSection& deck);
    void orderCoincidentLines();
    int divergence(std::size_t strip, Line p, Line q, int step) const;
    bool lineAbove(std::size_t strip, const Line& p, const Line& q) const;
    void buildBreaks();
    int weakerSoil(double x, double y, double weight, int above, int below) const;

    std::vector<Strip> m_Strips;
    std::vector<BreakLine> m_Lines; // boundary pieces and water-line pieces
    std::vector<double> m_Breaks;   // sorted
    std::vector<DeckSoil> m_Soils;
    std::vector<WaterLine> m_Water;
    std::vector<double> m_TanPhi;
    std::vector<unsigned char> m_WaterExtras; // per line: 1 a lower limit, 2 added pressure
    std::vector<Limit> m_Limits;
    double m_WaterWeight = 9.81;
    double m_MinX = 0.0, m_MaxX = 0.0, m_Bottom = 0.0;
};

} // namespace solver
