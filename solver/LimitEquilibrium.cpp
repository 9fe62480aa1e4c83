#include "LimitEquilibrium.h"

#include <cmath>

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
    bool bad = false;
    auto step = [&](double f) {
        double sum = 0.0;
        for (const auto& sl : slices) {
            double tanA = s * sl.tanAlpha;
            double cosA = 1.0 / std::sqrt(1.0 + tanA * tanA);
            double mAlpha = cosA * (1.0 + tanA * sl.tanPhi / f);
            if (mAlpha < kMinDenominator * cosA && (sl.tanPhi > 0.0 || sl.cohesion > 0.0))
                bad = true;
            if (mAlpha <= 1e-6)
                return -1.0;
            double effective = verticalLoad(sl, actions) - sl.pore * sl.width;
            if (effective < 0.0)
                effective = 0.0; // no tension across the base
            sum += (sl.cohesion * sl.width + effective * sl.tanPhi) / mAlpha;
        }
        return (radius * sum + holding) / driving;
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
    bool bad = false;
    auto step = [&](double f) {
        double sum = 0.0;
        for (const auto& sl : slices) {
            double tanA = s * sl.tanAlpha;
            double cos2 = 1.0 / (1.0 + tanA * tanA);
            double nAlpha = cos2 * (1.0 + tanA * sl.tanPhi / f);
            if (nAlpha < kMinDenominator * cos2 && (sl.tanPhi > 0.0 || sl.cohesion > 0.0))
                bad = true;
            if (nAlpha <= 1e-6)
                return -1.0;
            double effective = verticalLoad(sl, actions) - sl.pore * sl.width;
            if (effective < 0.0)
                effective = 0.0;
            sum += (sl.cohesion * sl.width + effective * sl.tanPhi) / nAlpha;
        }
        return f0 * (sum + holding) / driving;
    };
    double f = iterate(1.0, step);
    return bad ? kFailed : f;
}

} // namespace solver
