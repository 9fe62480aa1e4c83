#include "model/OPoint.h"
#include "model/OwnedList.h"

#include "model/FixedMath.h"

#include <algorithm>

namespace {

qint32 addOptional(qint32 a, qint32 b)
{
    return a == kAbsentFixed || b == kAbsentFixed ? kAbsentFixed : FixedAdd(a, b);
}

} // namespace

OPoint::OPoint(const OPoint& source, bool exchange)
    : X(source.X), Y(exchange ? source.W : source.Y), W(exchange ? source.Y : source.W), Z(source.Z)
{
}

OPoint OPoint::operator+(const OPoint& other) const
{
    return OPoint(FixedAdd(X, other.X), FixedAdd(Y, other.Y), addOptional(W, other.W),
                  FixedAdd(Z, other.Z));
}

OPoint OPoint::AddMirrored(const OPoint& other) const
{
    const qint32 x = FixedClamp(static_cast<qint64>(X) - other.X);
    return OPoint(x, FixedAdd(Y, other.Y), addOptional(W, other.W), FixedAdd(Z, other.Z));
}

void OPoint::Mirror()
{
    X = FixedNegate(X);
}

void OPoint::serialize(Archive& ar)
{
    // The version has never changed the layout; its value is not checked.
    ar.serializeVersion(0);
    ar.serialize(X);
    ar.serialize(Y);
    ar.serialize(Z);
    ar.serialize(W);
}

OPointList CopyPoints(const OPointList& points)
{
    return CopyOwnedList(points);
}

void MirrorPolyline(OPointList& points)
{
    for (auto& point : points)
        point->Mirror();
    std::reverse(points.begin(), points.end());
}
