#include "LayerCapacity.h"

#include <algorithm>

namespace solver {

double LayerCapacity::at(double displacement) const
{
    if (!cut)
        return 0.0;
    double full = available();
    if (displacement < 0.0)
        return full;
    double tension = stiffness > 0.0 ? std::min(rupture, stiffness * displacement) : rupture;
    double pull = slip > 0.0 ? pullOut * std::min(1.0, displacement / slip) : pullOut;
    return std::min(tension, pull);
}

double LayerCapacity::fullDisplacement() const
{
    double full = available();
    if (!cut || full <= 0.0)
        return 0.0;
    double tension = stiffness > 0.0 ? full / stiffness : 0.0;
    double pull = slip > 0.0 && pullOut > 0.0 ? slip * full / pullOut : 0.0;
    return std::max(tension, pull);
}

} // namespace solver
