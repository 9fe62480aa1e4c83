#pragma once

#include "Deck.h"
#include "Section.h"
#include "SlipSurface.h"
#include "SurfaceEvaluator.h"

#include <functional>
#include <random>

namespace solver {

// The searches of the deck. Every trial surface runs from a ground point in the first window
// to a ground point in the second; each starting point of the first window gets the deck's
// number of trials. Circles (CIRCLE) are set by their end point and their half central angle,
// the second circular variant (CIRCL2) by their end point and their depth below the chord, and
// random polygonal surfaces (RANDOM) are convex chains of about the deck's segment length.
// The two angle limits of the deck, when not both 0, bound the dip of the surface where it
// enters the ground at its starting point. The best circle is then refined locally.
class SlopeSearch
{
public:
    using Visitor = std::function<void(const SlipSurface&, const SurfaceResult&)>;
    using Progress = std::function<void(int done)>;

    SlopeSearch(const Section& section, SurfaceEvaluator& evaluator, int divisions);

    // Runs one search section; returns the number of admissible surfaces visited.
    int run(const SearchWindow& search, const Visitor& visit, const Progress& progress, int& done);

private:
    struct Trial
    {
        double xa = 0.0, xb = 0.0, shape = 0.0;
    };

    bool makeSurface(const SearchWindow& search, const Trial& trial, SlipSurface& surface);
    bool circle(double xa, double xb, double theta, SlipSurface& surface) const;
    bool circleByDepth(double xa, double xb, double ratio, SlipSurface& surface) const;
    bool polygon(const SearchWindow& search, double xa, double xb, SlipSurface& surface);
    std::vector<Point> convexChain(int segments);
    bool moveVertex(const SearchWindow& search, const SlipSurface& from, std::size_t vertex,
                    double shift, SlipSurface& to) const;
    bool thetaRange(const SearchWindow& search, double xa, double xb, double& lo, double& hi) const;
    bool dipAllowed(const SearchWindow& search, const SlipSurface& surface) const;
    bool belowGround(const SlipSurface& surface) const;
    void refine(const SearchWindow& search, Trial best, double bestFs, const Visitor& visit);
    void refinePolygon(const SearchWindow& search, SlipSurface best, double bestFs,
                       const Visitor& visit);

    const Section& m_Section;
    SurfaceEvaluator& m_Evaluator;
    int m_Divisions;
    std::mt19937 m_Random;
};

} // namespace solver
