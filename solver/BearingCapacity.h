#pragma once

namespace solver {

// Ultimate bearing capacity of a strip footing of effective width B' under an inclined load:
//   q_ult = c Nc ic + q Nq iq + 0.5 gamma B' Ngamma igamma
// Nq = exp(pi tan phi) tan^2(45 + phi/2) (Prandtl, Reissner), Nc = (Nq - 1) cot phi
// (pi + 2 when phi = 0), Ngamma = 2 (Nq + 1) tan phi (Vesic 1973); load inclination factors
// ic = iq = (1 - i/90)^2, igamma = (1 - i/phi)^2 (Meyerhof 1963), i the inclination of the
// load from the vertical. Depth factors are left out (on the safe side).
struct BearingInput
{
    double cohesion = 0.0;
    double friction = 0.0;    // degrees
    double gamma = 0.0;       // unit weight below the base
    double overburden = 0.0;  // q beside the footing at base level, kPa
    double width = 0.0;       // effective width B'
    double inclination = 0.0; // degrees from the vertical
};

struct BearingFactors
{
    double nc = 0.0, nq = 0.0, ngamma = 0.0;
};

class BearingCapacity
{
public:
    static BearingFactors factors(double friction);
    static double ultimate(const BearingInput& in);
};

} // namespace solver
