#pragma once

#include "Slice.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace solver {

// Everything a safety factor depends on besides the slices.
struct Actions
{
    double kh = 0.0;                 // horizontal seismic coefficient, toward the sliding side
    double kv = 0.0;                 // vertical seismic coefficient, upward positive
    std::vector<PointForce> forces;  // ties and line loads
    std::vector<HoldingForce> holds; // reinforcement layers cut by the surface
};

// What the iteration needs of the slices, computed once per surface, side by side so that
// two bases are taken at once: F m-alpha = F cos a + q.
struct BaseTerms
{
    static constexpr double kMinDenominator = 0.05; // m-alpha below this: no base force

    // As long as the most slices met so far, the first `count` in use: a surface of more
    // slices than the one before does not fill them with zeros first.
    std::vector<double> cosA;
    std::vector<double> q;         // sin a tan phi' (Bishop), cos^2 a tan a tan phi' (Janbu)
    std::vector<double> strength;  // c' b + (Wv - u b) tan phi'
    std::vector<double> strengthQ; // strength q
    // The bases that can fail a check, the first `watched` of the list, each with its least
    // m-alpha: 0.05 cos a on a base with strength, -inf without. With q >= 0 and
    // cos a >= 2e-6, F m-alpha at F > 0 is at least F cos a, rounding included: above 1e-6 F
    // and above 0.05 cos a F, so only the other bases (rising against the motion, or not
    // numbers) need looking at.
    std::vector<std::size_t> watch;
    std::vector<double> least;
    std::size_t count = 0;
    std::size_t watched = 0;

    // Room for n terms, none in use.
    void reserve(std::size_t n)
    {
        if (cosA.size() < n) {
            for (auto* v : {&cosA, &q, &strength, &strengthQ, &least})
                v->resize(n);
            watch.resize(n);
        }
        count = 0;
        watched = 0;
    }

    // Adds the next term, and puts it on the watch list where the base can fail a check.
    void add(double c, double qi, double s, const Slice& sl)
    {
        const std::size_t i = count++;
        cosA[i] = c;
        q[i] = qi;
        strength[i] = s;
        strengthQ[i] = s * qi;
        if (!(qi >= 0.0) || !(c >= 2e-6)) {
            least[watched] = sl.tanPhi > 0.0 || sl.cohesion > 0.0
                                 ? kMinDenominator * c
                                 : -std::numeric_limits<double>::infinity();
            watch[watched++] = i;
        }
    }
};

// Simplified Bishop taken slice by slice, so that the slicing of a circle can hand over each
// slice as it makes it: begin(), room() for the most slices, add() for each slice of the mass
// in order, then factor() as often as asked (the terms do not depend on the reinforcement's
// displacement, only the holding forces do).
class BishopPass
{
public:
    // A surface about the centre (xc, yc), the mass sliding as direction says (see
    // LimitEquilibrium), with the seismic coefficients of actions.
    void begin(double xc, double yc, int direction, const Actions& actions)
    {
        m_S = direction >= 0 ? 1.0 : -1.0;
        m_Xcs = m_S * xc;
        m_Yc = yc;
        m_Keep = 1.0 - actions.kv; // share of the weight bearing down
        m_Kh = -actions.kh;
        // Without a seismic force its moment is a zero (the slices carry no centroid then, and
        // the sum, started at +0, is never -0): it changes nothing unless the centre is not a
        // number.
        m_Seismic = m_Kh != 0.0 || !std::isfinite(yc);
        m_Driving = 0.0;
        m_Terms.reserve(0);
    }
    void room(std::size_t slices) { m_Terms.reserve(slices); }
    double driving() const { return m_Driving; }
    void setDriving(double driving) { m_Driving = driving; }
    // cos a of a base of inclination tan a (either sign).
    static double cosine(double tanA) { return 1.0 / std::sqrt(1.0 + tanA * tanA); }
    // The next slice: its share of the driving moment and its terms of the iteration.
    void add(const Slice& sl) { add(sl, cosine(sl.tanAlpha)); }
    // The same with its cos a, cosine(sl.tanAlpha), known.
    [[gnu::always_inline]] void add(const Slice& sl, double cosA) { add(sl, cosA, m_Driving); }
    // The same with the driving moment summed into a sum of the caller's, begun at driving()
    // and handed back by setDriving(): a loop over the slices keeps it in a register.
    [[gnu::always_inline]] void add(const Slice& sl, double cosA, double& sum)
    {
        const double s = m_S, yc = m_Yc;
        double wv = sl.weight * m_Keep + sl.loadDown; // the vertical load
        double driving = sum + wv * (s * sl.x - m_Xcs);
        if (m_Seismic)
            driving += (sl.centroidY - yc) * (m_Kh * sl.weight);
        sum = driving + (sl.topY - yc) * (s * sl.loadX);
        double effective = wv - sl.pore * sl.width; // no tension across the base
        if (effective < 0.0)
            effective = 0.0;
        double tanA = s * sl.tanAlpha; // (-t)^2 is t^2: cosine(tanA) is cosA
        m_Terms.add(cosA, cosA * tanA * sl.tanPhi, sl.cohesion * sl.width + effective * sl.tanPhi,
                    sl);
    }
    // The safety factor of the slices added, with the point forces and the holding forces of
    // actions; as LimitEquilibrium::bishop.
    double factor(double radius, const Actions& actions);

private:
    BaseTerms m_Terms;
    double m_S = 1.0, m_Xcs = 0.0, m_Yc = 0.0, m_Keep = 1.0, m_Kh = 0.0;
    bool m_Seismic = false;
    double m_Driving = 0.0;
};

// Safety factor of one surface by the method of slices. The mass slides toward -x when
// direction is +1 and toward +x when it is -1. A result below 0 marks a surface the method
// cannot solve; kNoDriving marks a mass that nothing drives.
class LimitEquilibrium
{
public:
    static constexpr double kNoDriving = 999.0;
    static constexpr double kFailed = -1.0;

    // Simplified Bishop: moment equilibrium about the centre, vertical equilibrium of each
    // slice, interslice shear neglected.
    static double bishop(std::span<const Slice> slices, double xc, double yc, double radius,
                         int direction, const Actions& actions);

    // Janbu's simplified method with his correction factor f0: horizontal force equilibrium
    // of the mass, vertical equilibrium of each slice.
    static double janbu(std::span<const Slice> slices, int direction, double chordLength,
                        double depth, const Actions& actions);

    // Janbu's correction factor for a surface of relative depth d/L on the given soils.
    static double janbuCorrection(std::span<const Slice> slices, double ratio);
};

} // namespace solver
