#pragma once

#include "Deck.h"
#include "LimitEquilibrium.h"
#include "Section.h"
#include "SlipSurface.h"

#include <vector>

namespace solver {

// What one reinforcement layer can give to a slip surface that cuts it.
struct LayerCapacity
{
    bool cut = false;
    double level = 0.0;
    double direction = 1.0; // the layer pulls the mass toward its anchored end
    double rupture = 0.0;   // design rupture strength, kN/m
    double pullOut = 0.0;   // pull-out resistance of the length beyond the surface, kN/m
    double anchored = 0.0;  // that length, m
    double stiffness = 0.0; // kN/m per m of displacement; 0 = rigid
    double available() const { return pullOut < rupture ? pullOut : rupture; }
    int code() const { return !cut ? 0 : (pullOut < rupture ? 2 : 1); }
    // Force mobilised at a displacement of the mass (rigid layers give all at once).
    double at(double displacement) const;
    // Displacement at which the whole available force is mobilised.
    double fullDisplacement() const;
};

// The forces that depend on where a surface runs: ties and line loads whose head lies on the
// sliding mass, and the reinforcement layers the surface cuts.
class SurfaceActions
{
public:
    SurfaceActions(const Section& section, const Deck& deck);

    bool hasLayers() const { return !m_Layers.empty(); }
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
