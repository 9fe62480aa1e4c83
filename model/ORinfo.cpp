#include "model/ORinfo.h"

#include "model/RecordVersion.h"

void ORinfo::serialize(Archive& ar)
{
    const quint16 version = SerializeRecordVersion(ar, 3, className());
    ar.serialize(CatalogueId);
    ar.serialize(Producer);
    ar.serialize(Family);
    ar.serialize(Model);
    ar.serialize(Length);
    ar.serialize(Offset);
    ar.serialize(Pitch);
    ar.serialize(Flap);
    ar.serialize(WrapHeight);
    ar.serialize(Anchorage);
    ar.serialize(Interaction);
    if (version >= 2)
        ar.serialize(PullOutCoefficient);
    else
        PullOutCoefficient = Interaction;
    ar.serialize(RuptureSafety);
    ar.serialize(PullOutSafety);
    ar.serialize(Strength);
    ar.serialize(DisplacementE);
    ar.serialize(DisplacementR);
    ar.serialize(Reinforcement);
    if (version >= 1)
        ar.serialize(PullOutFlag);
    if (version >= 3)
        ar.serialize(J);
    else
        J = kDefaultJ;
}
