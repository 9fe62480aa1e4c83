#include "model/OPressure.h"

#include "model/FixedMath.h"
#include "model/RecordVersion.h"

void OPressure::Mirror()
{
    const qint32 from = FromX;
    FromX = FixedNegate(ToX);
    ToX = FixedNegate(from);
    Slope = -Slope;
}

void OPressure::serialize(Archive& ar)
{
    const quint16 version = SerializeRecordVersion(ar, 2, className());
    ar.serialize(Legend);
    ar.serialize(Name);
    ar.serialize(Reserved);
    ar.serialize(FromX);
    ar.serialize(ToX);
    ar.serialize(Slope);
    ar.serialize(Intensity);
    if (version >= 1)
        ar.serialize(Class);
    if (version >= 2)
        ar.serialize(Reserved2);
}
