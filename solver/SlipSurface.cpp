#include "SlipSurface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // The trials of a search have the same number of points: the storage is written over,
    // never cleared and filled again.
    m_Points.resize(static_cast<std::size_t>(n) + 1);
    Point* out = m_Points.data();
    const double span = xb - xa, rr = radius * radius;
    int i = 0;
#if defined(__SSE2__)
    // Two points at a time with the same operations in each lane (IEEE division and square
    // root in both), so each point is that of the plain loop below to the bit. The square of
    // min(|x - xc|, r) is min((x - xc)^2, r^2): rounding keeps the order of the squares.
    const __m128d vxa = _mm_set1_pd(xa), vspan = _mm_set1_pd(span), vn = _mm_set1_pd(n);
    const __m128d vxc = _mm_set1_pd(xc), vyc = _mm_set1_pd(yc), vrr = _mm_set1_pd(rr);
    const __m128d two = _mm_set1_pd(2.0);
    __m128d k = _mm_set_pd(1.0, 0.0); // i and i + 1, whole numbers: exact
    for (; i + 1 <= n; i += 2) {
        const __m128d x = _mm_add_pd(vxa, _mm_div_pd(_mm_mul_pd(vspan, k), vn));
        const __m128d u = _mm_sub_pd(x, vxc);
        const __m128d d = _mm_min_pd(vrr, _mm_mul_pd(u, u));
        const __m128d y = _mm_sub_pd(vyc, _mm_sqrt_pd(_mm_sub_pd(vrr, d)));
        _mm_storeu_pd(&out[i].x, _mm_unpacklo_pd(x, y));
        _mm_storeu_pd(&out[i + 1].x, _mm_unpackhi_pd(x, y));
        k = _mm_add_pd(k, two);
    }
#endif
    for (; i <= n; ++i) {
        double x = xa + span * i / n;
        double dx = std::min(std::fabs(x - xc), radius);
        out[i] = {x, yc - std::sqrt(rr - dx * dx)};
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
