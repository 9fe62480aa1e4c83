/*
 * Mirrors a force about x = 0 and reads or writes its record; Class and the tie head fields are
 * read only from records new enough to hold them.
 */
#include "model/OForce.h"

#include "model/FixedMath.h"
#include "model/RecordVersion.h"

void OForce::Mirror()
{
    X = FixedNegate(X);
    Slope = -Slope;
}

void OForce::serialize(Archive& ar)
{
    // On reading a version 0 record, Class, HeadY and GivenHead keep their current values.
    const quint16 version = SerializeRecordVersion(ar, 2, className());
    ar.serialize(Legend);
    ar.serialize(Name);
    ar.serialize(Type);
    ar.serialize(X);
    ar.serialize(Slope);
    ar.serialize(Intensity);
    ar.serialize(Length);
    ar.serialize(Pitch);
    if (version >= 1)
        ar.serialize(Class);
    if (version >= 2) {
        ar.serialize(HeadY);
        ar.serialize(GivenHead);
    }
}
