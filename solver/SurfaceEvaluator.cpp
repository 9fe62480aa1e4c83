#include "SurfaceEvaluator.h"

#include <algorithm>
#include <cmath>

namespace solver {
namespace {

int slideDirection(const SlipSurface& surface)
{
    // The mass moves toward the lower of the two ends of the surface.
    return surface.points().front().y <= surface.points().back().y ? 1 : -1;
}

void chord(const SlipSurface& surface, double& length, double& depth)
{
    const Point& a = surface.points().front();
    const Point& b = surface.points().back();
    double dx = b.x - a.x, dy = b.y - a.y;
    length = std::sqrt(dx * dx + dy * dy);
    depth = 0.0;
    if (length <= 1e-12)
        return;
    for (const auto& p : surface.points())
        depth = std::max(depth, std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length);
}

} // namespace

SurfaceEvaluator::SurfaceEvaluator(const Section& section, const Deck& deck, int divisions)
    : m_Section(section), m_Builder(section, deck.loads), m_Actions(section, deck),
      m_Divisions(divisions), m_Code(deck.displacementCode), m_Fixed(deck.fixedDisplacement),
      m_Target(deck.displacementIncrement), m_Acting(m_Actions.acts())
{
    m_Work.kh = deck.quake.kh;
    m_Work.kv = deck.quake.kv;
    // A centroid only gives the moment of the seismic force: with kh 0 that term is a zero.
    m_Builder.wantCentroids(m_Work.kh != 0.0);
}

double SurfaceEvaluator::solve(const SlipSurface& surface, int direction, double displacement)
{
    if (m_Acting) // else no layers hold
        SurfaceActions::holds(m_Layers, displacement, m_Work.holds);
    if (surface.circular())
        return m_Bishop.factor(surface.radius(), m_Work); // its slices added while made
    const std::span<const Slice> slices(m_Slices.data(), m_SliceCount);
    double length = 0.0, depth = 0.0;
    chord(surface, length, depth);
    return LimitEquilibrium::janbu(slices, direction, length, depth, m_Work);
}

double SurfaceEvaluator::factor(const SlipSurface& surface)
{
    if (!evaluate(surface, m_Result))
        return LimitEquilibrium::kFailed;
    return m_Result.ranking();
}

bool SurfaceEvaluator::evaluate(const SlipSurface& surface, SurfaceResult& result)
{
    result.reset();
    if (surface.points().size() < 2)
        return false;
    const int direction = slideDirection(surface);
    // A circle's slices go to Bishop's method as they are made.
    BishopPass* pass = nullptr;
    if (surface.circular()) {
        m_Bishop.begin(surface.centreX(), surface.centreY(), direction, m_Work);
        pass = &m_Bishop;
    }
    if (!m_Builder.build(surface, m_Divisions, m_Slices, m_SliceCount, pass))
        return false;
    // Without ties, line loads and layers the forces, the layers and their holds stay empty.
    if (m_Acting) {
        m_Actions.pointForces(surface, m_Work.forces);
        m_Actions.layers(surface, m_Layers);
    }
    if (m_Code == 1) {
        incremental(surface, direction, result);
    } else {
        double displacement = m_Code == 2 ? m_Fixed : -1.0;
        result.type = m_Code == 2 ? 2 : 0;
        result.factors[0] = solve(surface, direction, displacement);
        result.values[0] = m_Code == 2 ? m_Fixed : 0.0;
        result.displacement = displacement;
    }
    if (m_Acting)
        result.layers = m_Layers;
    result.valid = result.factors[0] > 0.0;
    return result.valid;
}

void SurfaceEvaluator::incremental(const SlipSurface& surface, int direction, SurfaceResult& result)
{
    double full = solve(surface, direction, -1.0);
    double bare = solve(surface, direction, 0.0);
    double reach = 0.0;
    for (const auto& layer : m_Layers)
        reach = std::max(reach, layer.fullDisplacement());
    double required = 0.0;
    double atRequired = bare;
    if (bare > 0.0 && full > 0.0 && bare < m_Target) {
        if (full <= m_Target) {
            required = reach;
            atRequired = full;
        } else {
            // The safety factor grows with the displacement: bisect for the target.
            double lo = 0.0, hi = reach;
            for (int i = 0; i < 40 && hi - lo > 1e-6; ++i) {
                double mid = 0.5 * (lo + hi);
                (solve(surface, direction, mid) < m_Target ? lo : hi) = mid;
            }
            required = hi;
            atRequired = solve(surface, direction, hi);
        }
    }
    result.type = 1;
    result.values[0] = reach;
    result.factors[0] = full;
    result.values[1] = required;
    result.factors[1] = atRequired;
    result.values[2] = 0.0;
    result.factors[2] = bare;
    result.required = required;
    result.displacement = -1.0;
}

} // namespace solver
