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
    double stiffness = 0.0; // tension: kN/m per m of displacement; 0 = rigid
    double slip = 0.0;      // displacement that mobilises the whole pull-out; 0 = at once
    double available() const { return pullOut < rupture ? pullOut : rupture; }
    int code() const { return !cut ? 0 : (pullOut < rupture ? 2 : 1); }
    // Force mobilised at a displacement of the mass: the smaller of the tension J d (at most
    // the rupture strength) and the pull-out mobilised linearly up to the slip displacement.
    // A negative displacement asks for the whole available force.
    double at(double displacement) const;
    // Displacement at which the whole available force is mobilised.
    double fullDisplacement() const;
};

} // namespace solver
