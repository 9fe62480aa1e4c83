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

    // Writes the terms one after another through pointers of its own, so that the state
    // stays in registers while a loop fills them; close() takes the count back.
    struct Sink
    {
        double *cosA, *q, *strength, *strengthQ, *least;
        std::size_t* watch;
        std::size_t count = 0, watched = 0;

        // The next term, and the watch list where the base can fail a check.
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

    // Room for n terms, none in use: they are added through the sink.
    Sink sink(std::size_t n)
    {
        if (cosA.size() < n) {
            for (auto* v : {&cosA, &q, &strength, &strengthQ, &least})
                v->resize(n);
            watch.resize(n);
        }
        return {cosA.data(), q.data(), strength.data(), strengthQ.data(), least.data(),
                watch.data()};
    }
    void close(const Sink& sink)
    {
        count = sink.count;
        watched = sink.watched;
    }
};

// Simplified Bishop taken slice by slice, so that the slicing of a circle can hand over each
// slice as it makes it: begin(), then an adder for the slices of the mass in order, closed
// when done, then factor() as often as asked (the terms do not depend on the reinforcement's
// displacement, only the holding forces do).
class BishopPass
{
public:
    // A surface about the centre (xc, yc), the mass sliding as direction says (see
    // LimitEquilibrium), with the seismic coefficients of actions.
    void begin(double xc, double yc, int direction, const Actions& actions)
    {
        const double s = direction >= 0 ? 1.0 : -1.0;
        m_Start.s = s;
        m_Start.xcs = s * xc;
        m_Start.yc = yc;
        m_Start.keep = 1.0 - actions.kv; // share of the weight bearing down
        m_Start.kh = -actions.kh;
        // Without a seismic force its moment is a zero (the slices carry no centroid then, and
        // the sum, started at +0, is never -0): it changes nothing unless the centre is not a
        // number.
        m_Start.seismic = m_Start.kh != 0.0 || !std::isfinite(yc);
        m_Driving = 0.0;
        m_Terms.close(m_Terms.sink(0));
    }

    // Takes the slices one by one, its state a copy of the pass's held apart while a loop runs.
    struct Adder
    {
        double s = 1.0, xcs = 0.0, yc = 0.0, keep = 1.0, kh = 0.0;
        bool seismic = false;
        double driving = 0.0;
        BaseTerms::Sink out{};

        // The next slice: its share of the driving moment and its terms of the iteration.
        [[gnu::always_inline]] void add(const Slice& sl)
        {
            double wv = sl.weight * keep + sl.loadDown; // the vertical load
            driving += wv * (s * sl.x - xcs);
            if (seismic)
                driving += (sl.centroidY - yc) * (kh * sl.weight);
            driving += (sl.topY - yc) * (s * sl.loadX);
            double effective = wv - sl.pore * sl.width; // no tension across the base
            if (effective < 0.0)
                effective = 0.0;
            double tanA = s * sl.tanAlpha;
            double cosA = 1.0 / std::sqrt(1.0 + tanA * tanA);
            out.add(cosA, cosA * tanA * sl.tanPhi, sl.cohesion * sl.width + effective * sl.tanPhi,
                    sl);
        }
    };
    // An adder for at most `most` slices after begin().
    Adder adder(std::size_t most)
    {
        Adder a = m_Start;
        a.out = m_Terms.sink(most);
        return a;
    }
    void close(const Adder& a)
    {
        m_Driving = a.driving;
        m_Terms.close(a.out);
    }

    // The safety factor of the slices added, with the point forces and the holding forces of
    // actions; as LimitEquilibrium::bishop.
    double factor(double radius, const Actions& actions);

private:
    BaseTerms m_Terms;
    Adder m_Start;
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
