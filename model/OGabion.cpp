#include "model/OGabion.h"

#include "model/FixedMath.h"
#include "model/QuadHitTest.h"

bool OGabion::Contains(QPoint point) const
{
    return QuadStrictlyContains(Corners[0], Corners[1], Corners[2], Corners[3], point);
}

void OGabion::Mirror()
{
    for (QPoint& corner : Corners)
        corner.setX(FixedNegate(corner.x()));
}

void OGabion::serialize(Archive& ar)
{
    // The only version ever written is 1; older readers did not look at it either.
    ar.serializeVersion(1);
    ar.serialize(Label1);
    ar.serialize(Width);
    ar.serialize(Height);
    ar.serialize(Backing);
    for (QPoint& corner : Corners)
        ar.serialize(corner.rx());
    for (QPoint& corner : Corners)
        ar.serialize(corner.ry());
    ar.serialize(Label2);
}
