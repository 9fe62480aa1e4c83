#pragma once

#include "Deck.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace solver {

// A trial slip surface: a polyline in increasing x from its entry to its exit point, or a
// circular arc (centre, radius) between two abscissas, sampled as a polyline.
class SlipSurface
{
public:
    static SlipSurface polyline(std::vector<Point> points);
    static SlipSurface arc(double xc, double yc, double radius, double xa, double xb,
                           int divisions);

    // Makes this surface the arc, reusing its storage.
    void assignArc(double xc, double yc, double radius, double xa, double xb, int divisions);

    bool circular() const { return m_Circular; }
    double centreX() const { return m_Xc; }
    double centreY() const { return m_Yc; }
    double radius() const { return m_R; }
    const std::vector<Point>& points() const { return m_Points; }
    double startX() const { return m_Points.front().x; }
    // True when the points are an arc cut into n equal parts between its first and last
    // abscissa: each point's x is, to the bit, startX + (endX - startX) i / n, and its y is
    // yAt(x).
    bool evenlyCut(int n) const;
    double endX() const { return m_Points.back().x; }
    // Level of the surface at x within its extent.
    double yAt(double x) const
    {
        if (!m_Circular)
            return polylineY(x);
        double dx = std::min(std::fabs(x - m_Xc), m_R);
        return m_Yc - std::sqrt(m_R * m_R - dx * dx);
    }

private:
    double polylineY(double x) const;

    bool m_Circular = false;
    double m_Xc = 0.0, m_Yc = 0.0, m_R = 0.0;
    double m_Xa = 0.0, m_Xb = 0.0; // the arc's ends as asked
    int m_Parts = 0;               // the arc's equal parts
    std::vector<Point> m_Points;
};

} // namespace solver
