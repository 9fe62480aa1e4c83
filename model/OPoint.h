#pragma once

#include "platform/Archive.h"
#include "model/Units.h"

#include <QtGlobal>

#include <memory>
#include <vector>

// One vertex of a polyline of the section. X, Y and W are fixed-point lengths
// (1e-4 m); W is a second ordinate (a second level of a water line at the same
// abscissa) and kAbsentFixed when there is none. Z is a fourth value: on
// water-line points the pressure head in 1e-4 m of water.
class OPoint : public ArchiveObject
{
public:
    OPoint() = default;
    OPoint(qint32 x, qint32 y, qint32 w = kAbsentFixed, qint32 z = 0) : X(x), Y(y), W(w), Z(z) {}
    OPoint(const OPoint&) = default;
    OPoint& operator=(const OPoint&) = default;
    // A copy of `source`; with `exchange` set, Y and W trade places in the copy.
    OPoint(const OPoint& source, bool exchange);

    qint32 X = 0;
    qint32 Y = 0;
    qint32 W = kAbsentFixed;
    qint32 Z = 0;

    // Sum of two points, member by member. Used to place a point given relative
    // to a wall corner. W is absent when either W is; every sum is clamped to the
    // int32 range instead of overflowing.
    OPoint operator+(const OPoint& other) const;
    // As operator+, but the other point's X is subtracted: a relative point
    // applied on the mirrored side of a wall.
    OPoint AddMirrored(const OPoint& other) const;
    // Turns the point about x = 0 (X negated; an absent X stays absent).
    void Mirror();

    bool operator==(const OPoint& other) const
    {
        return X == other.X && Y == other.Y && W == other.W && Z == other.Z;
    }

    const char* className() const override { return "OPoint"; }
    // Record: version word 0 (ignored on reading), X, Y, Z, W.
    void serialize(Archive& ar) override;
};

// An owning list of points: a polyline, or the points of a wall given relative
// to one of its corners.
using OPointList = std::vector<std::unique_ptr<OPoint>>;

// New points equal to those of `points`, in the same order.
OPointList CopyPoints(const OPointList& points);

// Turns a polyline about x = 0: every X negated and the order reversed, so that
// a line with increasing x keeps increasing x.
void MirrorPolyline(OPointList& points);
