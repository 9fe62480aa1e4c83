#pragma once

#include <cfloat>

#include "platform/FieldRange.h"

namespace FieldRanges {

// Any number a float field can hold.
inline constexpr FieldRange kAnyNumber{-double(FLT_MAX), double(FLT_MAX)};
// Every length of the section keeps within 100 000 m of the origin, so that a
// point fits the fixed-point plane with room for the differences the geometry
// takes.
inline constexpr double kMaxSectionLength = 100000.0;
inline constexpr FieldRange kSectionLength{-kMaxSectionLength, kMaxSectionLength, false, " m"};
inline constexpr FieldRange kPositiveLength{0.0, kMaxSectionLength, true, " m"};

// Soils: a friction angle below 90 degrees, cohesion up to that of a strong
// rock, a pore-pressure ratio of at most 1, unit weights up to 50 kN/m3, a
// Poisson's ratio of at most 0.5.
inline constexpr FieldRange kFriction{0.0, 89.0, false, " degrees"};
inline constexpr FieldRange kCohesion{0.0, 100000.0, false, " kPa"};
inline constexpr FieldRange kPoreRatio{0.0, 1.0};
inline constexpr FieldRange kUnitWeight{0.0, 50.0, false, " kN/m3"};
inline constexpr FieldRange kPoisson{0.0, 0.5};

// Loads: a force's slope from the vertical either way; a tie's spacing more
// than 1 m.
inline constexpr FieldRange kForceSlope{-90.0, 90.0, false, " degrees"};
inline constexpr FieldRange kTiePitch{1.0, kMaxSectionLength, true, " m"};
// A surcharge's slope, as a force's.
inline constexpr FieldRange kSurchargeSlope = kForceSlope;

// Walls: a gabion wall's tilt and a block wall's batter lean the wall back by
// at most 45 degrees, so that it stays a wall the section draws course over
// course (the wall pages take a negative tilt as its size); the friction
// reductions are fractions of the soil's friction; the ground in front of the
// toe slopes down by at most 45 degrees, where the ground factor
// (1 - tan beta)^2 of the bearing capacity reaches 0.
inline constexpr FieldRange kWallTilt{0.0, 45.0, false, " degrees"};
inline constexpr FieldRange kFrictionReduction{0.0, 1.0};
inline constexpr FieldRange kGroundSlope{0.0, 45.0, false, " degrees"};
// The slope of the fill above a wall's top rises by at most 45 degrees: the
// thrust of a slope steeper than the fill's friction angle has no limit state,
// and no fill stands steeper than that.
inline constexpr FieldRange kBackfillSlope{0.0, 45.0, false, " degrees"};
// The surcharge of the seismic case presses the ground; up to the cohesion of
// a strong rock, as a stress.
inline constexpr FieldRange kSeismicSurcharge{0.0, 100000.0, false, " kPa"};

// Seismic coefficients, in g: the horizontal one up to 1 (an acceleration of
// 1 g), the vertical one either way up to half of that, so that the weight
// (1 - kv) of a slice always stays down.
inline constexpr FieldRange kSeismicKh{0.0, 1.0};
inline constexpr FieldRange kSeismicKv{-0.5, 0.5};

// The ground in front of a wizard's wall falls at the angle the bearing check
// takes (kGroundSlope); the excavation behind it rises at up to 90 degrees (a
// vertical cut), 0 being no excavation at all.
inline constexpr FieldRange kExcavationAngle{0.0, 90.0, false, " degrees"};

// Loads: the intensity of a surcharge or a force (a tie's tension too, which
// is kept as its size), either way, up to the stress and the force of a strong
// rock's cohesion over a metre; a tie's angle from the vertical, 0 to 180
// degrees (the project text writes 90 less it as the tie's slope).
inline constexpr FieldRange kSurchargeIntensity{-100000.0, 100000.0, false, " kPa"};
inline constexpr FieldRange kForceIntensity{-100000.0, 100000.0, false, " kN"};
inline constexpr FieldRange kLinearForceIntensity{-100000.0, 100000.0, false, " kN/m"};
inline constexpr FieldRange kTieAngle{0.0, 180.0, false, " degrees"};

// Deformation of a soil: an elastic modulus more than 0 up to that of a hard
// rock (a soil whose modulus was never given holds 0 and is read as such);
// compression coefficients of the most compressible clays; Skempton's pore
// pressure parameter A of a soft clay; the preconsolidation pressure as a
// stress.
inline constexpr FieldRange kElasticModulus{0.0, 1.0e8, true, " kPa"};
inline constexpr FieldRange kCompressionIndex{0.0, 10.0};
inline constexpr FieldRange kSkempton{0.0, 1.5};
inline constexpr FieldRange kConsolidationAlpha{0.0, 1.0};
inline constexpr FieldRange kPreconsolidation = kCohesion;

// A bearing pressure the wall check is given (0: not given, computed by the
// method), as a stress.
inline constexpr FieldRange kGivenBearingPressure{0.0, 100000.0, false, " kPa"};

// The facing angle of a segmental block wall enters the pull-out of its
// reinforcement as a friction angle (its tangent), so it keeps a friction's range.
inline constexpr FieldRange kFacingAngle = kFriction;

// Reinforced walls (the AASHTO check, Ostrel walls): a live or a dead
// surcharge presses the ground, up to the stress of a strong rock's cohesion;
// the AASHTO seismic factors (damping, dynamic amplification) scale the
// acceleration and are more than 0, up to 10. An Ostrel wall's reduction
// factor r divides the horizontal coefficient (1 to 2, its dialog says, when
// there is one; 0 when unused); its dynamic factor up to 10 as well.
inline constexpr FieldRange kWallSurcharge{0.0, 100000.0, false, " kPa"};
inline constexpr FieldRange kAashtoSeismicFactor{0.0, 10.0, true};
// The AASHTO check's other options: the scale effect correction and the
// coverage ratio are shares (more than 0, up to 1), the connection's durability
// factor runs from 1 to 10 and the importance factor is more than 0, up to 2,
// as the check takes them; the backslope's and the anchorage's lengths are 0
// up to the section's extent.
inline constexpr FieldRange kAashtoShare{0.0, 1.0, true};
inline constexpr FieldRange kAashtoDurability{1.0, 10.0};
inline constexpr FieldRange kAashtoImportance{0.0, 2.0, true};
inline constexpr FieldRange kAashtoLength{0.0, kMaxSectionLength, false, " m"};
inline constexpr FieldRange kOstrelReduction{0.0, 2.0};
inline constexpr FieldRange kOstrelDynamicFactor{0.0, 10.0};
// An Ostrel wall's counts of reinforcement layers: one every 0.1 m of a wall
// 100 m high at most.
inline constexpr FieldRange kOstrelLayers{0.0, 1000.0};

} // namespace FieldRanges
