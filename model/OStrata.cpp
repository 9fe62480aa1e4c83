#include "model/OStrata.h"

#include "model/RecordVersion.h"

OStrata::OStrata(const OStrata& source)
    : ArchiveObject(source), BedRock(source.BedRock), Legend(source.Legend), Name(source.Name),
      SoilNumber(0), Soil(source.Soil), Points(CopyPoints(source.Points))
{
}

void OStrata::serialize(Archive& ar)
{
    SerializeRecordVersion(ar, 0, className());
    ar.serialize(Legend);
    ar.serialize(Name);
    ar.serialize(SoilNumber);
    ar.serialize(BedRock);
    ar.serializeObjectList(Points);
}
