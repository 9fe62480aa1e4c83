/*
 * Converts between internal SI values, fixed-point section lengths and the units a given system
 * shows, per quantity kind. FixedToLength and UserLengthToFixed handle geometry, while ToUserUnits
 * and FromUserUnits scale other quantities. A unit system other than the three named ones leaves
 * values unchanged.
 */
#include "model/Units.h"

#include <cmath>

namespace {

constexpr double kFoot = 0.3048;
constexpr double kTonneForce = 9.81;
constexpr double kPound = 0.45359237;
constexpr double kThousand = 1000.0;
constexpr double kInchesPerFoot = 12.0;
constexpr double kFixedPerMetre = 10000.0;
// Equals kFoot times kFixedPerMetre, so one foot is a whole number of fixed units.
constexpr double kFixedPerFoot = 3048.0;

} // namespace

double FixedToLength(qint32 value, UnitSystem system)
{
    // Example: 3048 gives 1.0 in the imperial system and 0.3048 otherwise.
    return system == kUnitsImperial ? value / kFixedPerFoot : value / kFixedPerMetre;
}

qint32 UserLengthToFixed(double length, UnitSystem system)
{
    // Feet become metres first, so LengthToFixed's rounding and range checks apply to both
    // systems; 1 ft gives 0.3048 m, then 3048.
    return LengthToFixed(system == kUnitsImperial ? length * kFoot : length);
}

// The operations below run in the order written, so that values shown and read
// back match the ones the program has always produced to the last bit.
double ToUserUnits(double v, QuantityKind kind, UnitSystem system)
{
    if (system == kUnitsImperial) {
        switch (kind) {
        // Example: 9.81 kN divided by 9.81 gives 1 t, divided by kPound gives about 2.2046, and
        // times 1000 gives about 2204.6.
        case kQtyForce: return v / kTonneForce / kPound * kThousand;
        case kQtyLength: return v / kFoot;
        case kQtyStress: return v / kTonneForce / kPound * kFoot * kFoot * kThousand;
        case kQtyUnitWeight: return v / kTonneForce / kPound * kFoot * kFoot * kFoot * kThousand;
        case kQtyPerVolume: return v * kFoot * kFoot * kFoot;
        case kQtyLineLoad: return v / kTonneForce / kPound * kFoot * kThousand;
        case kQtyVolumePerForce: return v * kTonneForce * kPound / kFoot / kFoot / kFoot / kThousand;
        case kQtySmallLength: return v / kFoot * kInchesPerFoot;
        // Kind 7 and any unlisted kind come back unchanged.
        default: return v;
        }
    }
    if (system == kUnitsTonne) {
        switch (kind) {
        case kQtyForce:
        case kQtyStress:
        case kQtyUnitWeight:
        case kQtyLineLoad: return v / kTonneForce;
        case kQtyVolumePerForce: return v * kTonneForce;
        case kQtySmallLength: return v * kThousand;
        default: return v;
        }
    }
    // Example: 0.005 m is shown as 5.
    if (system == kUnitsSI && kind == kQtySmallLength)
        return v * kThousand;
    return v;
}

// Each case undoes the matching ToUserUnits case with inverse steps in reverse order.
double FromUserUnits(double v, QuantityKind kind, UnitSystem system)
{
    if (system == kUnitsImperial) {
        switch (kind) {
        case kQtyForce: return v * kTonneForce * kPound / kThousand;
        case kQtyLength: return v * kFoot;
        case kQtyStress: return v * kTonneForce * kPound / kFoot / kFoot / kThousand;
        case kQtyUnitWeight: return v * kTonneForce * kPound / kFoot / kFoot / kFoot / kThousand;
        case kQtyLineLoad: return v * kTonneForce * kPound / kFoot / kThousand;
        case kQtyVolumePerForce: return v / kTonneForce / kPound * kFoot * kFoot * kFoot * kThousand;
        default: return v;
        }
    }
    if (system == kUnitsTonne) {
        switch (kind) {
        case kQtyForce:
        case kQtyStress:
        case kQtyUnitWeight:
        case kQtyLineLoad: return v * kTonneForce;
        case kQtyVolumePerForce: return v / kTonneForce;
        default: return v;
        }
    }
    return v;
}
