#include "LimitEquilibrium.h"

#include <cmath>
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

// Iterates F = g(F) from a start value; kFailed when it does not settle.
template <typename Step> double iterate(double start, Step step)
{
    double f = start;
    for (int i = 0; i < kMaxIterations; ++i) {
        double next = step(f);
        if (!std::isfinite(next) || next <= 0.0)
            return LimitEquilibrium::kFailed;
        if (std::fabs(next - f) < kTolerance * next)
            return next;
        f = next;
    }
    return LimitEquilibrium::kFailed;
}

} // namespace

namespace {

// What the iteration needs of one slice, computed once per surface: F m-alpha = F cos a + q.
struct BaseTerm
{
    double cosA = 0.0;
    double q = 0.0;        // sin a tan phi' (Bishop), cos^2 a tan a tan phi' (Janbu)
    double strength = 0.0; // c' b + (Wv - u b) tan phi'
    bool resists = false;  // the soil has strength at all
};

// Sum of strength / m-alpha at F; false when a base cannot carry its normal force. bad is set
// when m-alpha falls below 0.05 cos a on a base with strength.
double resisting(const std::vector<BaseTerm>& terms, double f, bool& bad, bool& ok)
{
    double sum = 0.0;
    ok = true;
    for (const auto& t : terms) {
        double m = f * t.cosA + t.q; // F m-alpha
        if (m < kMinDenominator * t.cosA * f && t.resists)
            bad = true;
        if (m <= 1e-6 * f) {
            ok = false;
            return 0.0;
        }
        sum += t.strength / m;
    }
    return sum * f;
}

std::vector<BaseTerm>& scratch()
{
    thread_local std::vector<BaseTerm> terms;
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
    double driving = 0.0;
    for (const auto& sl : slices) {
        double wv = verticalLoad(sl, actions);
        driving += wv * (s * sl.x - xcs);
        driving += (sl.centroidY - yc) * (-actions.kh * sl.weight);
        driving += (sl.topY - yc) * (s * sl.loadX);
    }
    for (const auto& f : actions.forces)
        driving += (f.y - yc) * (s * f.fx) - (s * f.x - xcs) * f.fy;
    double holding = 0.0;
    for (const auto& h : actions.holds)
        holding += (yc - h.y) * (s * h.fx);
    if (driving <= 1e-9)
        return kNoDriving;
    auto& terms = scratch();
    terms.resize(slices.size());
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const Slice& sl = slices[i];
        double tanA = s * sl.tanAlpha;
        double cosA = 1.0 / std::sqrt(1.0 + tanA * tanA);
        terms[i] = {cosA, cosA * tanA * sl.tanPhi,
                    sl.cohesion * sl.width + effectiveLoad(sl, actions) * sl.tanPhi,
                    sl.tanPhi > 0.0 || sl.cohesion > 0.0};
    }
    bool bad = false;
    auto step = [&](double f) {
        bool ok = true;
        double sum = resisting(terms, f, bad, ok);
        return ok ? (radius * sum + holding) / driving : -1.0;
    };
    double f = iterate(1.0, step);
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
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const Slice& sl = slices[i];
        double tanA = s * sl.tanAlpha;
        double cos2 = 1.0 / (1.0 + tanA * tanA);
        terms[i] = {cos2, cos2 * tanA * sl.tanPhi,
                    sl.cohesion * sl.width + effectiveLoad(sl, actions) * sl.tanPhi,
                    sl.tanPhi > 0.0 || sl.cohesion > 0.0};
    }
    bool bad = false;
    auto step = [&](double f) {
        bool ok = true;
        double sum = resisting(terms, f, bad, ok);
        return ok ? (sum + holding) / driving : -1.0;
    };
    // The correction factor multiplies the converged factor of the simplified method; inside
    // the iteration it would change the normal forces and overstate the factor.
    double f = iterate(1.0, step);
    return bad || f <= 0.0 ? kFailed : f0 * f;
}

} // namespace solver
