#pragma once

#include "model/FieldRanges.h"
#include "model/Units.h"

#include <cmath>

// The largest length, either sign, that a field or a table of lengths takes:
// 100 000 m, in the length of the unit system (whole feet, rounded down), so
// that every point fits the section's fixed-point plane with room for the
// differences the geometry takes.
inline double MaxUserLength(UnitSystem system)
{
    return std::floor(ToUserUnits(FieldRanges::kMaxSectionLength, kQtyLength, system));
}
