#pragma once

#include "platform/FieldRange.h"

#include <QtGlobal>

#include <climits>
#include <cmath>

// Lengths of the section geometry are fixed-point int32 counting 1e-4 m
// (1 m = 10000 units, 1 ft = 3048 units exactly). INT_MIN marks an absent value;
// the conversions below do not treat it specially: callers test for it first.
inline constexpr qint32 kAbsentFixed = INT_MIN;

// Unit system of the application, a document, a dialog or a report.
// Any other value leaves every quantity unconverted.
using UnitSystem = int;
inline constexpr UnitSystem kUnitsSI = 1;        // m, kN, kPa, kN/m, kN/m3
inline constexpr UnitSystem kUnitsTonne = 2;     // m, t, t/m2, t/m, t/m3 (1 t = 9.81 kN)
inline constexpr UnitSystem kUnitsImperial = -1; // ft, lb, psf, pcf, lb/ft, in

// Kind of a quantity, for ToUserUnits and FromUserUnits. Kind 7 and every value
// not listed here are never converted.
using QuantityKind = int;
inline constexpr QuantityKind kQtyForce = 1;           // kN
inline constexpr QuantityKind kQtyLength = 2;          // m
inline constexpr QuantityKind kQtyStress = 3;          // kPa
inline constexpr QuantityKind kQtyUnitWeight = 4;      // kN/m3
inline constexpr QuantityKind kQtyPerVolume = 5;       // 1/m3
inline constexpr QuantityKind kQtyLineLoad = 6;        // kN/m
inline constexpr QuantityKind kQtyVolumePerForce = 8;  // m3/kN
inline constexpr QuantityKind kQtySmallLength = 9;     // m, shown in mm or in

// Metres to fixed point, rounded half away from zero. A value that is not a
// number, is infinite or does not fit an int32 gives kAbsentFixed, which every
// caller already tests for; no input leads to undefined behaviour. Inline: the
// points of every slip surface read pass through it.
inline qint32 LengthToFixed(double metres)
{
    const double scaled = metres * 10000.0;
    const double rounded = std::trunc(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
    // NaN fails both comparisons; INT_MIN itself is reserved for "absent".
    if (!(rounded <= 2147483647.0 && rounded >= -2147483647.0))
        return kAbsentFixed;
    return static_cast<qint32>(rounded);
}

// The displayed length of a fixed-point value: feet in the imperial system,
// metres otherwise. Not rounded.
double FixedToLength(qint32 value, UnitSystem system);

// A typed length (feet in the imperial system, metres otherwise) to fixed point.
qint32 UserLengthToFixed(double length, UnitSystem system);

// Internal SI value to the units shown in the given system.
double ToUserUnits(double value, QuantityKind kind, UnitSystem system);

// Shown value back to internal SI; kinds 5 and 9 are display-only and stay as they are.
double FromUserUnits(double value, QuantityKind kind, UnitSystem system);
// A range of the project text (SI) in the units shown: every conversion is a factor.
inline FieldRange InUserUnits(const FieldRange& range, QuantityKind kind, UnitSystem system)
{
    return range.Scaled(ToUserUnits(1.0, kind, system));
}
