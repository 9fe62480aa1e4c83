#pragma once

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

} // namespace solver
