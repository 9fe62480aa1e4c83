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
    constexpr double kMaxMetres = FieldRanges::kMaxSectionLength;
    constexpr double kFoot = 0.3048;
    return system == kUnitsImperial ? std::floor(kMaxMetres / kFoot) : kMaxMetres;
}
