#include "LimitEquilibrium.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace solver {
namespace {

constexpr int kMaxIterations = 200;
constexpr double kTolerance = 1e-7;

double verticalLoad(const Slice& s, const Actions& a)
{
    return s.weight * (1.0 - a.kv) + s.loadDown;
}

} // namespace

namespace {

// True when m-alpha falls below 0.05 cos a at F on a base with strength.
bool badBase(const BaseTerms& b, double f)
{
    bool bad = false;
    for (std::size_t k = 0; k < b.watched; ++k) {
        const std::size_t j = b.watch[k];
        bad |= f * b.cosA[j] + b.q[j] < b.least[k] * f;
    }
    return bad;
}

// Sum of strength / m-alpha at F and its derivative by F; ok false when a base cannot carry
// its normal force.
double resisting(const BaseTerms& b, double f, double& slope, bool& ok)
{
    double sum = 0.0, ds = 0.0;
    const double* cosA = b.cosA.data();
    const double* q = b.q.data();
    const double* strength = b.strength.data();
    const double* strengthQ = b.strengthQ.data();
    const std::size_t n = b.count;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Two bases at a time, the same operations in each lane; the sums still take the terms
    // one by one in order, so they are those of the plain loop to the bit.
    // The least F m-alpha is taken over every base, in the same lanes: a base that is not
    // watched has F m-alpha >= F cos a >= 2e-6 F and cannot bring it down to 1e-6 F; minpd(m,
    // least) is (m < least ? m : least), so a base that is not a number is passed over.
    const __m128d vf = _mm_set1_pd(f), one = _mm_set1_pd(1.0);
    __m128d lowest = _mm_set1_pd(std::numeric_limits<double>::infinity());
    for (; i + 1 < n; i += 2) {
        const __m128d m = _mm_add_pd(_mm_mul_pd(vf, _mm_loadu_pd(cosA + i)), _mm_loadu_pd(q + i));
        lowest = _mm_min_pd(m, lowest);
        const __m128d inv = _mm_div_pd(one, m);
        const __m128d a = _mm_mul_pd(_mm_loadu_pd(strength + i), inv);
        const __m128d d = _mm_mul_pd(_mm_mul_pd(_mm_loadu_pd(strengthQ + i), inv), inv);
        sum += _mm_cvtsd_f64(a);
        sum += _mm_cvtsd_f64(_mm_unpackhi_pd(a, a));
        ds += _mm_cvtsd_f64(d);
        ds += _mm_cvtsd_f64(_mm_unpackhi_pd(d, d));
    }
    double least = std::min(_mm_cvtsd_f64(lowest), _mm_cvtsd_f64(_mm_unpackhi_pd(lowest, lowest)));
#else
    double least = std::numeric_limits<double>::infinity(); // the least F m-alpha
#endif
    for (; i < n; ++i) {
        double m = f * cosA[i] + q[i]; // F m-alpha
        least = m < least ? m : least;
        double inv = 1.0 / m;
        sum += strength[i] * inv;
        ds += strengthQ[i] * inv * inv;
    }
    ok = !(least <= 1e-6 * f);
    slope = ds;
    return sum * f;
}

// Solves F = scale (sum(F) + extra) by Newton's method on F - g(F), falling back to a plain
// fixed-point step where Newton's would not be sound; from F = 1 to a relative change of 1e-7.
// The base checks apply at the start and at the solution.
double solveFactor(BaseTerms& terms, double scale, double extra, bool& bad)
{
    double f = 1.0;
    for (int i = 0; i < kMaxIterations; ++i) {
        bool ok = true;
        double slope = 0.0;
        double sum = resisting(terms, f, slope, ok);
        if (i == 0)
            bad = badBase(terms, f);
        if (!ok)
            return LimitEquilibrium::kFailed;
        double g = scale * (sum + extra);
        double dg = scale * slope;
        double next = dg < 0.9 ? f - (f - g) / (1.0 - dg) : g;
        if (!(next > 0.0) || !std::isfinite(next))
            next = g;
        if (!std::isfinite(next) || next <= 0.0)
            return LimitEquilibrium::kFailed;
        if (std::fabs(next - f) < kTolerance * next) {
            bad = bad || badBase(terms, f);
            return next;
        }
        f = next;
    }
    return LimitEquilibrium::kFailed;
}

BaseTerms& scratch()
{
    thread_local BaseTerms terms;
    return terms;
}

BishopPass& bishopScratch()
{
    thread_local BishopPass pass;
    return pass;
}

double effectiveLoad(const Slice& sl, const Actions& actions)
{
    double effective = verticalLoad(sl, actions) - sl.pore * sl.width;
    return effective < 0.0 ? 0.0 : effective; // no tension across the base
}

} // namespace

double BishopPass::factor(double radius, const Actions& actions)
{
    const double s = m_S, yc = m_Yc;
    double driving = m_Driving;
    for (const auto& f : actions.forces)
        driving += (f.y - yc) * (s * f.fx) - (s * f.x - m_Xcs) * f.fy;
    double holding = 0.0;
    for (const auto& h : actions.holds)
        holding += (yc - h.y) * (s * h.fx);
    if (driving <= 1e-9)
        return LimitEquilibrium::kNoDriving;
    bool bad = false;
    double f = solveFactor(m_Terms, radius / driving, holding / radius, bad);
    return bad ? LimitEquilibrium::kFailed : f;
}

double LimitEquilibrium::bishop(std::span<const Slice> slices, double xc, double yc, double radius,
                                int direction, const Actions& actions)
{
    auto& pass = bishopScratch();
    pass.begin(xc, yc, direction, actions);
    pass.room(slices.size());
    for (const Slice& sl : slices)
        pass.add(sl);
    return pass.factor(radius, actions);
}

double LimitEquilibrium::janbuCorrection(std::span<const Slice> slices, double ratio)
{
    bool allCohesive = true, allFrictional = true;
    for (const auto& sl : slices) {
        if (sl.tanPhi > 0.0)
            allCohesive = false;
        if (sl.cohesion > 0.0)
            allFrictional = false;
    }
    double b1 = allCohesive ? 0.69 : (allFrictional ? 0.31 : 0.50);
    return 1.0 + b1 * (ratio - 1.4 * ratio * ratio);
}

double LimitEquilibrium::janbu(std::span<const Slice> slices, int direction, double chordLength,
                               double depth, const Actions& actions)
{
    const double s = direction >= 0 ? 1.0 : -1.0;
    double driving = 0.0;
    for (const auto& sl : slices) {
        driving += verticalLoad(sl, actions) * s * sl.tanAlpha;
        driving += actions.kh * sl.weight - s * sl.loadX;
    }
    for (const auto& f : actions.forces)
        driving -= s * f.fx;
    double holding = 0.0;
    for (const auto& h : actions.holds)
        holding += s * h.fx;
    if (driving <= 1e-9)
        return kNoDriving;
    double ratio = chordLength > 1e-9 ? depth / chordLength : 0.0;
    double f0 = janbuCorrection(slices, ratio);
    auto& terms = scratch();
    terms.reserve(slices.size());
    for (const Slice& sl : slices) {
        double tanA = s * sl.tanAlpha;
        double cos2 = 1.0 / (1.0 + tanA * tanA);
        terms.add(cos2, cos2 * tanA * sl.tanPhi,
                  sl.cohesion * sl.width + effectiveLoad(sl, actions) * sl.tanPhi, sl);
    }
    // The correction factor multiplies the converged factor of the simplified method; inside
    // the iteration it would change the normal forces and overstate the factor.
    bool bad = false;
    double f = solveFactor(terms, 1.0 / driving, holding, bad);
    return bad || f <= 0.0 ? kFailed : f0 * f;
}

} // namespace solver
