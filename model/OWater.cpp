#include "model/OWater.h"

#include "model/RecordVersion.h"

OWater::OWater(OWater& source)
    : ArchiveObject(source), LinkTarget(source), Link(&source), Legend(source.Legend),
      Points(CopyPoints(source.Points)), Name(source.Name), Number(0), Colour(source.Colour)
{
    source.Link = this;
}

void OWater::serialize(Archive& ar)
{
    SerializeRecordVersion(ar, 0, className());
    ar.serialize(Number);
    ar.serialize(Colour);
    ar.serialize(Legend);
    ar.serialize(Name);
    ar.serializeObjectList(Points);
}
