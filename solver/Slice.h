#pragma once

namespace solver {

// One vertical slice of a sliding mass. Lengths in metres, forces in kN per metre run.
struct Slice
{
    double x = 0.0; // abscissa of the middle
    double width = 0.0;
    double baseY = 0.0;    // base level at the middle
    double topY = 0.0;     // ground level at the middle
    double tanAlpha = 0.0; // base inclination, positive when the base rises toward +x
    double weight = 0.0;   // soil weight
    double centroidY = 0.0;
    double cohesion = 0.0;
    double tanPhi = 0.0;
    double pore = 0.0;     // pore pressure at the base, kPa
    double loadDown = 0.0; // vertical loads on the slice, downward positive
    double loadX = 0.0;    // horizontal loads on the slice at ground level, +x positive
};

// A concentrated force on the sliding mass (ties, line loads).
struct PointForce
{
    double x = 0.0, y = 0.0;
    double fx = 0.0, fy = 0.0; // fy upward positive
};

// A horizontal reinforcement force holding the sliding mass at level y; fx is signed.
struct HoldingForce
{
    double y = 0.0;
    double fx = 0.0;
};

} // namespace solver
