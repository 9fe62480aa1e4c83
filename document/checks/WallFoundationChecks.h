#pragma once

#include "standards/CADODatabase.h"

class CTolvenhartDoc;
class OGabion;
class OGabionWall;
class OSearch;
class Prompter;

// The wall results the program completes itself after a run, from the forces and
// moments the calculation program returned: the bearing capacity of the
// foundation of a block or gabion wall (kinds 1 and 7) and the strength of the
// gabion mesh at one course (kind 9). Forces kN/m, moments kN·m/m, pressures
// kPa, lengths m, angles degrees, unit weights kN/m3.
//
// Every result is finite. Where a value cannot be formed (no width left under
// the resultant, no load pressing the base) the safety factor is 0 and the
// pressure kUnboundedPressure, as the calculation program marks a resultant
// outside the base.
namespace WallFoundationChecks {

// Base pressure of a base the resultant leaves.
inline constexpr double kUnboundedPressure = 1e9;
// Safety factor of a course that nothing shears (the program's "undriven" value).
inline constexpr double kUndrivenFs = 999.0;

// Bearing-capacity methods by index (OSearch::BearingMethod - 1).
enum BearingMethodIndex
{
    BrinchHansen = 0,
    Vesic = 1,
    Meyerhof = 2,
};

// The loads, the foundation and its soil for one bearing-capacity computation.
struct BearingInputs
{
    double VerticalForce = 0.0;       // V
    double HorizontalForce = 0.0;     // H
    double Eccentricity = 0.0;        // e
    double Width = 0.0;               // B
    double Depth = 0.0;               // D, of the base below the ground in front
    double BaseTilt = 0.0;            // alpha, degrees
    double GroundSlope = 0.0;         // beta, degrees
    double Friction = 0.0;            // phi, degrees (design value)
    double Cohesion = 0.0;            // c, kPa (design value)
    double DryUnitWeight = 0.0;       // gd
    double SaturatedUnitWeight = 0.0; // gs
    double WaterUnitWeight = 10.0;    // gw
    double SeismicKh = 0.0;           // kh
    double WaterDepth = 0.0;          // zw, of the water table below the ground
    double Pressure = 0.0;            // p, written: the normal pressure on B''
};

// The bearing factors of a friction angle (degrees): Nq, Nc, and Ngamma of the
// method. A friction angle of 0 or less gives the frictionless values 1, 2 + pi, 0.
struct BearingFactors
{
    double Nq = 1.0;
    double Nc = 0.0;
    double Ngamma = 0.0;
};
BearingFactors ComputeBearingFactors(int methodIndex, double frictionDegrees);

// The ultimate bearing capacity (kPa) on the width B'' = B - 2e by the method of
// `methodIndex`; writes in.Pressure. An index outside 0..2 shows "Method not
// found" (OK button; nothing without a prompter) and gives 0. A base without
// width, or tilted 90 degrees or more, gives 0.
double ComputeBearingCapacity(int methodIndex, BearingInputs& in, Prompter* prompter);

// The bearing check of kinds 1 and 7 with a bearing method (OSearch::BearingMethod
// 1 to 3): sets BasePressure, BearingCapacity, BearingFs and, for a gabion wall,
// EquivalentWidth (the width along the tilted base). Other kinds and method 0 are
// left alone. Without a foundation soil the capacity and the factor are 0.
void CheckBearingCapacity(const CTolvenhartDoc& doc, OSearch& analysis, Prompter* prompter);

// The ultimate mesh load Pu (kg/m3) of a course of the wall from table [Valori Pu];
// 0 when the database is not open or holds no such row.
double UltimateMeshLoad(const OGabionWall& wall, const OGabion& course,
                        CADODatabase& database = g_StandardsDb);

// The shear check of the mesh at a course: `meshLoad` is the design Pu (kg/m3),
// `fillUnitWeight` the dry unit weight of the gabion fill. Sets SlidingFs,
// ShearStress and AllowedShearStress.
void CheckMeshShear(OSearch& analysis, double fillUnitWeight, double meshLoad, double courseWidth,
                    double shearFactor);

// The pressure check of the fill at a course: sets Eccentricity (of the resultant
// from the middle of the course, unsigned), EquivalentWidth, LeverArm,
// BearingCapacity (the allowed pressure), BearingFs and BasePressure.
void CheckMeshPressure(OSearch& analysis, double fillUnitWeight, double courseWidth,
                       double pressureFactor);

// The mesh checks of a kind-9 analysis at its course (SearchParameters::GabionCourse,
// from 0): the shear check when OSearch::CheckSliding is set, the pressure check
// when OSearch::CheckBearing is set. False, changing nothing, for another kind, or
// without the wall, the course or the wall's fill soil.
bool CheckGabionMesh(const CTolvenhartDoc& doc, OSearch& analysis,
                     CADODatabase& database = g_StandardsDb);

} // namespace WallFoundationChecks
