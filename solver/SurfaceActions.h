#pragma once

#include "Deck.h"
#include "LayerCapacity.h"
#include "LimitEquilibrium.h"
#include "Section.h"
#include "SlipSurface.h"

#include <vector>

namespace solver {

// The forces that depend on where a surface runs: ties and line loads whose head lies on the
// sliding mass, and the reinforcement layers the surface cuts.
class SurfaceActions
{
public:
    SurfaceActions(const Section& section, const Deck& deck);

    bool hasLayers() const { return !m_Layers.empty(); }
    // False when there are no ties, line loads or layers: no surface has forces or layers.
    bool acts() const { return !m_Ties.empty() || !m_Layers.empty(); }
    std::size_t layerCount() const { return m_Layers.size(); }
    // Point forces of the ties and line loads acting on the mass above the surface.
    void pointForces(const SlipSurface& surface, std::vector<PointForce>& forces) const;
    // Capacity of every reinforcement layer on this surface, in deck order.
    void layers(const SlipSurface& surface, std::vector<LayerCapacity>& out) const;
    // Holding forces of the layers at a displacement (negative: the full available force).
    static void holds(const std::vector<LayerCapacity>& layers, double displacement,
                      std::vector<HoldingForce>& out);

private:
    bool inside(const SlipSurface& surface, double x, double y) const;
    LayerCapacity capacity(const SlipSurface& surface, const Reinforcement& layer) const;

    const Section& m_Section;
    const std::vector<Tie>& m_Ties;
    const std::vector<Reinforcement>& m_Layers;
};

} // namespace solver
