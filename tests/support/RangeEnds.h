#pragma once

#include "document/CTolvenhartDoc.h"
#include "model/FieldRanges.h"
#include "model/OBlock.h"
#include "model/OForce.h"
#include "model/OGabionWall.h"
#include "model/OOstrel.h"
#include "model/OPressure.h"
#include "model/OSoil.h"

// The fields of a project that keep a range shared by the windows and the
// project text reader, and a project with each of them at one end of it.
namespace rangeends {

struct RangedField
{
    const FieldRange& range;
    void (*set)(CTolvenhartDoc& doc, float value);
};

template <class List, class Set> inline void EachOf(List& list, Set set)
{
    for (auto& item : list)
        set(*item);
}

inline const RangedField kRangedFields[] = {
    {FieldRanges::kFriction,
     [](CTolvenhartDoc& d, float v) { EachOf(d.m_Soils, [v](OSoil& s) { s.Friction = v; }); }},
    {FieldRanges::kCohesion,
     [](CTolvenhartDoc& d, float v) { EachOf(d.m_Soils, [v](OSoil& s) { s.Cohesion = v; }); }},
    {FieldRanges::kPoreRatio,
     [](CTolvenhartDoc& d, float v) { EachOf(d.m_Soils, [v](OSoil& s) { s.Ru = v; }); }},
    {FieldRanges::kUnitWeight,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_Soils, [v](OSoil& s) { s.DryUnitWeight = s.WetUnitWeight = v; });
     }},
    {FieldRanges::kElasticModulus,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_Soils, [v](OSoil& s) {
             if (s.Model == 4)
                 s.ElasticModulus = v;
         });
     }},
    {FieldRanges::kPoisson,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_Soils, [v](OSoil& s) {
             if (s.Model == 4)
                 s.Poisson = v;
         });
     }},
    {FieldRanges::kSeismicKh, [](CTolvenhartDoc& d, float v) { d.m_fSeismicKh = v; }},
    {FieldRanges::kSeismicKv, [](CTolvenhartDoc& d, float v) { d.m_fSeismicKv = v; }},
    {FieldRanges::kSeismicSurcharge, [](CTolvenhartDoc& d, float v) { d.m_fSeismicThird = v; }},
    {FieldRanges::kForceIntensity,
     [](CTolvenhartDoc& d, float v) { EachOf(d.m_Forces, [v](OForce& f) { f.Intensity = v; }); }},
    {FieldRanges::kForceSlope,
     [](CTolvenhartDoc& d, float v) { EachOf(d.m_Forces, [v](OForce& f) { f.Slope = v; }); }},
    {FieldRanges::kTiePitch,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_Forces, [v](OForce& f) {
             if (f.Type == OForce::kTie)
                 f.Pitch = v;
         });
     }},
    {FieldRanges::kPositiveLength,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_Forces, [v](OForce& f) {
             if (f.Type == OForce::kTie)
                 f.Length = v;
         });
     }},
    {FieldRanges::kSurchargeIntensity,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_Pressures, [v](OPressure& p) { p.Intensity = v; });
     }},
    {FieldRanges::kSurchargeSlope,
     [](CTolvenhartDoc& d, float v) { EachOf(d.m_Pressures, [v](OPressure& p) { p.Slope = v; }); }},
    {FieldRanges::kGroundSlope,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_BlockWalls, [v](OBlock& b) { b.FrontSlope = v; });
         EachOf(d.m_GabionWalls, [v](OGabionWall& w) { w.FrontSlope = v; });
     }},
    {FieldRanges::kWallSurcharge,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_OstrelWalls, [v](OOstrel& o) { o.LoadValue = v; });
     }},
    {FieldRanges::kFriction,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_OstrelWalls, [v](OOstrel& o) {
             o.StructuralSoilFriction = o.BackFillSoilFriction = o.FoundationSoilFriction = v;
         });
     }},
    {FieldRanges::kCohesion,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_OstrelWalls, [v](OOstrel& o) {
             o.StructuralSoilCohesion = o.BackFillSoilCohesion = o.FoundationSoilCohesion = v;
         });
     }},
    {FieldRanges::kUnitWeight,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_OstrelWalls, [v](OOstrel& o) {
             o.StructuralSoilMinWeight = o.StructuralSoilMaxWeight = v;
             o.BackFillSoilWeight = o.FoundationSoilWeight = v;
         });
     }},
    {FieldRanges::kSeismicKh,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_OstrelWalls, [v](OOstrel& o) { o.HorizontalAcceleration = v; });
     }},
    {FieldRanges::kOstrelReduction,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_OstrelWalls, [v](OOstrel& o) { o.ReductionFactor = v; });
     }},
    {FieldRanges::kOstrelDynamicFactor,
     [](CTolvenhartDoc& d, float v) {
         EachOf(d.m_OstrelWalls, [v](OOstrel& o) { o.DynamicFactor = v; });
     }},
};

// The least value a field takes: its Min, or a step of the fixed-point plane
// (1e-4) above an open one.
inline float LeastOf(const FieldRange& r)
{
    return float(r.MinOpen ? r.Min + 1e-4 : r.Min);
}

// Every ranged field of `doc` at its greatest value (`most`) or its least.
inline void SetRangeEnds(CTolvenhartDoc& doc, bool most)
{
    for (const RangedField& field : kRangedFields)
        field.set(doc, most ? float(field.range.Max) : LeastOf(field.range));
}

} // namespace rangeends
