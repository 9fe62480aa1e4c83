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
    // Soil weight between the ground and level y at x; false outside the section.
    bool columnAt(double x, double y, Column& column) const;
    // Pore pressure at (x, y) from the water lines, kPa.
    double porePressure(double x, double y) const;
    // Level of the water table at x (the top of the first water zone), or -1e30 when none.
    double waterTable(double x) const;
    // True when (x, y) lies below one of the limit lines.
    bool belowLimit(double x, double y) const;

    const DeckSoil* soil(int number) const;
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
    void buildStrips(const DeckSection& deck);
    double layerWeight(const DeckSoil* soil, double top, double bottom, double table,
                       double& moment) const;

    std::vector<Strip> m_Strips;
    std::vector<DeckSoil> m_Soils;
    std::vector<WaterLine> m_Water;
    std::vector<Limit> m_Limits;
    double m_WaterWeight = 9.81;
    double m_MinX = 0.0, m_MaxX = 0.0, m_Bottom = 0.0;
};

} // namespace solver
