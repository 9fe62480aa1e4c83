#include "SlipSurface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace solver {

SlipSurface SlipSurface::polyline(std::vector<Point> points)
{
    SlipSurface s;
    s.m_Points = std::move(points);
    return s;
}

SlipSurface SlipSurface::arc(double xc, double yc, double radius, double xa, double xb,
                             int divisions)
{
    SlipSurface s;
    s.assignArc(xc, yc, radius, xa, xb, divisions);
    return s;
}

void SlipSurface::assignArc(double xc, double yc, double radius, double xa, double xb,
                            int divisions)
{
    m_Circular = true;
    m_Xc = xc;
    m_Yc = yc;
    m_R = radius;
    m_Xa = xa;
    m_Xb = xb;
    int n = std::max(divisions, 1);
    m_Parts = n;
    m_Points.clear();
    m_Points.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        double x = xa + (xb - xa) * i / n;
        double dx = std::min(std::fabs(x - xc), radius);
        m_Points.push_back({x, yc - std::sqrt(radius * radius - dx * dx)});
    }
}

bool SlipSurface::evenlyCut(int n) const
{
    // The points were made from the ends as asked; where the first and last point are those
    // ends to the bit, cutting the points' own extent gives the same abscissas.
    auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    return m_Circular && m_Parts == n && m_Points.size() == static_cast<std::size_t>(n) + 1 &&
           same(m_Points.front().x, m_Xa) && same(m_Points.back().x, m_Xb);
}

double SlipSurface::polylineY(double x) const
{
    // Written so that a NaN takes the first point, never a place past the end.
    if (!(x > m_Points.front().x))
        return m_Points.front().y;
    if (x >= m_Points.back().x)
        return m_Points.back().y;
    auto it = std::upper_bound(m_Points.begin(), m_Points.end(), x,
                               [](double v, const Point& p) { return v < p.x; });
    const Point& b = *it;
    const Point& a = *(it - 1);
    double dx = b.x - a.x;
    if (dx <= 1e-12)
        return std::min(a.y, b.y);
    return a.y + (b.y - a.y) * (x - a.x) / dx;
}

} // namespace solver
