#include "LayerCapacity.h"

#include <algorithm>

namespace solver {

double LayerCapacity::at(double displacement) const
{
    if (!cut)
        return 0.0;
    double full = available();
    if (displacement < 0.0 || stiffness <= 0.0)
        return full;
    return std::min(full, stiffness * displacement);
}

double LayerCapacity::fullDisplacement() const
{
    if (!cut || stiffness <= 0.0)
        return 0.0;
    return available() / stiffness;
}

} // namespace solver
