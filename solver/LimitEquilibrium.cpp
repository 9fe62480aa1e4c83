#include "LimitEquilibrium.h"

#include <cmath>
#include <limits>
#include <vector>

namespace solver {
namespace {

constexpr int kMaxIterations = 200;
constexpr double kTolerance = 1e-7;
constexpr double kMinDenominator = 0.05; // m-alpha below this makes the base force meaningless

double verticalLoad(const Slice& s, const Actions& a)
{
    return s.weight * (1.0 - a.kv) + s.loadDown;
}

} // namespace

namespace {

// What the iteration needs of one slice, computed once per surface: F m-alpha = F cos a + q.
struct BaseTerm
{
    double cosA = 0.0;
    double q = 0.0;         // sin a tan phi' (Bishop), cos^2 a tan a tan phi' (Janbu)
    double strength = 0.0;  // c' b + (Wv - u b) tan phi'
    double strengthQ = 0.0; // strength q
    double least = 0.0;     // 0.05 cos a on a base with strength, -inf without (watched)
};

struct BaseTerms
{
    std::vector<BaseTerm> terms;
    // The bases that can fail a check, the first `watched` of the list. With q >= 0 and
    // cos a >= 2e-6, F m-alpha at F > 0 is at least F cos a, rounding included: above 1e-6 F
    // and above 0.05 cos a F, so only the other bases (rising against the motion, or not
    // numbers) need looking at.
    std::vector<std::size_t> watch;
    std::size_t watched = 0;

    void resize(std::size_t n)
    {
        terms.resize(n);
        watch.resize(n);
        watched = 0;
    }
};

// Fills term i of the terms and the watch list (both as long as the slices); `least` is
// read of the watched bases only, and only they get it.
inline void setTerm(BaseTerm* terms, std::size_t* watch, std::size_t& watched, std::size_t i,
                    double cosA, double q, double strength, const Slice& sl)
{
    BaseTerm& t = terms[i];
    t.cosA = cosA;
    t.q = q;
    t.strength = strength;
    t.strengthQ = strength * q;
    if (!(q >= 0.0) || !(cosA >= 2e-6)) {
        t.least = sl.tanPhi > 0.0 || sl.cohesion > 0.0 ? kMinDenominator * cosA
                                                       : -std::numeric_limits<double>::infinity();
        watch[watched++] = i;
    }
}

// True when m-alpha falls below 0.05 cos a at F on a base with strength.
bool badBase(const BaseTerms& b, double f)
{
    bool bad = false;
    for (std::size_t k = 0; k < b.watched; ++k) {
        const BaseTerm& t = b.terms[b.watch[k]];
        bad |= f * t.cosA + t.q < t.least * f;
    }
    return bad;
}

// Sum of strength / m-alpha at F and its derivative by F; ok false when a base cannot carry
// its normal force.
double resisting(const BaseTerms& b, double f, double& slope, bool& ok)
{
    double sum = 0.0, ds = 0.0;
    for (const auto& t : b.terms) {
        double inv = 1.0 / (f * t.cosA + t.q); // 1 / (F m-alpha)
        sum += t.strength * inv;
        ds += t.strengthQ * inv * inv;
    }
    double least = std::numeric_limits<double>::infinity(); // the least F m-alpha
    for (std::size_t k = 0; k < b.watched; ++k) {
        const BaseTerm& t = b.terms[b.watch[k]];
        double m = f * t.cosA + t.q;
        least = m < least ? m : least;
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

double effectiveLoad(const Slice& sl, const Actions& actions)
{
    double effective = verticalLoad(sl, actions) - sl.pore * sl.width;
    return effective < 0.0 ? 0.0 : effective; // no tension across the base
}

} // namespace

double LimitEquilibrium::bishop(const std::vector<Slice>& slices, double xc, double yc,
                                double radius, int direction, const Actions& actions)
{
    const double s = direction >= 0 ? 1.0 : -1.0;
    const double xcs = s * xc;
    const double keep = 1.0 - actions.kv; // share of the weight bearing down
    const double kh = -actions.kh;
    // Without a seismic force its moment is a zero (the slices carry no centroid then, and the
    // sum, started at +0, is never -0): it changes nothing unless the centre is not a number.
    const bool seismic = kh != 0.0 || !std::isfinite(yc);
    // The driving moment and, slice by slice beside it, the terms of the iteration.
    auto& terms = scratch();
    const std::size_t n = slices.size();
    terms.resize(n);
    BaseTerm* term = terms.terms.data();
    std::size_t* watch = terms.watch.data();
    std::size_t watched = 0;
    const Slice* slice = slices.data();
    double driving = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Slice& sl = slice[i];
        double wv = sl.weight * keep + sl.loadDown; // verticalLoad()
        driving += wv * (s * sl.x - xcs);
        if (seismic)
            driving += (sl.centroidY - yc) * (kh * sl.weight);
        driving += (sl.topY - yc) * (s * sl.loadX);
        double effective = wv - sl.pore * sl.width; // effectiveLoad()
        if (effective < 0.0)
            effective = 0.0;
        double tanA = s * sl.tanAlpha;
        double cosA = 1.0 / std::sqrt(1.0 + tanA * tanA);
        setTerm(term, watch, watched, i, cosA, cosA * tanA * sl.tanPhi,
                sl.cohesion * sl.width + effective * sl.tanPhi, sl);
    }
    terms.watched = watched;
    for (const auto& f : actions.forces)
        driving += (f.y - yc) * (s * f.fx) - (s * f.x - xcs) * f.fy;
    double holding = 0.0;
    for (const auto& h : actions.holds)
        holding += (yc - h.y) * (s * h.fx);
    if (driving <= 1e-9)
        return kNoDriving;
    bool bad = false;
    double f = solveFactor(terms, radius / driving, holding / radius, bad);
    return bad ? kFailed : f;
}

double LimitEquilibrium::janbuCorrection(const std::vector<Slice>& slices, double ratio)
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

double LimitEquilibrium::janbu(const std::vector<Slice>& slices, int direction, double chordLength,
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
    terms.resize(slices.size());
    std::size_t watched = 0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const Slice& sl = slices[i];
        double tanA = s * sl.tanAlpha;
        double cos2 = 1.0 / (1.0 + tanA * tanA);
        setTerm(terms.terms.data(), terms.watch.data(), watched, i, cos2, cos2 * tanA * sl.tanPhi,
                sl.cohesion * sl.width + effectiveLoad(sl, actions) * sl.tanPhi, sl);
    }
    terms.watched = watched;
    // The correction factor multiplies the converged factor of the simplified method; inside
    // the iteration it would change the normal forces and overstate the factor.
    bool bad = false;
    double f = solveFactor(terms, 1.0 / driving, holding, bad);
    return bad || f <= 0.0 ? kFailed : f0 * f;
}

} // namespace solver
