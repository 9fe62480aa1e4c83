#pragma once

namespace solver {

// Active earth pressure coefficient of Coulomb's wedge, with the Mononobe-Okabe extension for
// pseudo-static seismic coefficients. Angles in degrees:
//   phi   friction angle of the backfill
//   delta friction angle between the backfill and the wall back
//   theta inclination of the back from the vertical, positive when the back leans away from
//         the backfill (the backfill rests on it)
//   beta  slope of the backfill surface, rising away from the wall
//   kh, kv horizontal and vertical seismic coefficients (kv upward)
struct ThrustGeometry
{
    double phi = 30.0;
    double delta = 0.0;
    double theta = 0.0;
    double beta = 0.0;
    double kh = 0.0;
    double kv = 0.0;
};

class EarthThrust
{
public:
    // K_AE of Mononobe and Okabe; Coulomb's K_A when kh = kv = 0. A backfill slope steeper
    // than the wedge can stand (phi - beta - psi < 0) takes the limit where that term is 0.
    // Returns 0 for geometries without a wedge (kv >= 1, non-positive denominators).
    static double coefficient(const ThrustGeometry& g);
    // Seismic inertia angle psi = atan(kh / (1 - kv)), degrees.
    static double inertiaAngle(double kh, double kv);
};

} // namespace solver
