#include "model/OSoil.h"

#include "model/RecordVersion.h"

OSoil::OSoil(OSoil& source)
    : ArchiveObject(source), LinkTarget(source), Link(&source), Legend(source.Legend),
      Name(source.Name), Friction(source.Friction), Cohesion(source.Cohesion), Ru(source.Ru),
      DryUnitWeight(source.DryUnitWeight), WetUnitWeight(source.WetUnitWeight),
      Colour(source.Colour), Number(0), Model(source.Model),
      NormallyConsolidated(source.NormallyConsolidated), ElasticModulus(source.ElasticModulus),
      Poisson(source.Poisson), Recompression(source.Recompression), Compression(source.Compression),
      Preconsolidation(source.Preconsolidation), Skempton(source.Skempton), Alpha(source.Alpha),
      Preconsolidation2(source.Preconsolidation2), UnitWeightClass(source.UnitWeightClass),
      FrictionClass(source.FrictionClass), CohesionClass(source.CohesionClass),
      UndrainedClass(source.UndrainedClass)
{
    // The source learns its newest copy; the soil dialog's commit follows this link.
    source.Link = this;
}

void OSoil::serialize(Archive& ar)
{
    const quint16 version = SerializeRecordVersion(ar, 4, className());
    ar.serialize(Number);
    ar.serialize(Legend);
    ar.serialize(Name);
    ar.serialize(Friction);
    ar.serialize(Cohesion);
    ar.serialize(DryUnitWeight);
    ar.serialize(WetUnitWeight);
    ar.serialize(Colour);
    if (version >= 1) {
        ar.serialize(Model);
        ar.serialize(NormallyConsolidated);
        ar.serialize(ElasticModulus);
        ar.serialize(Poisson);
        ar.serialize(Recompression);
        ar.serialize(Compression);
        ar.serialize(Preconsolidation);
        ar.serialize(Skempton);
        ar.serialize(Alpha);
        ar.serialize(Preconsolidation2);
    }
    if (version >= 2) {
        ar.serialize(UnitWeightClass);
        ar.serialize(FrictionClass);
        ar.serialize(CohesionClass);
    }
    if (version >= 3)
        ar.serialize(UndrainedClass);
    if (version >= 4)
        ar.serialize(Ru);
}
