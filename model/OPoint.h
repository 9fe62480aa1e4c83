#pragma once

#include "model/Units.h"

#include <QtGlobal>

// Provisional vertex until the model classes land: the members the segment
// list reads. X, Y, W fixed point (1e-4 m); W absent = kAbsentFixed.
class OPoint
{
public:
    OPoint() = default;
    OPoint(qint32 x, qint32 y, qint32 w = kAbsentFixed, qint32 z = 0) : X(x), Y(y), W(w), Z(z) {}

    qint32 X = 0;
    qint32 Y = 0;
    qint32 W = kAbsentFixed;
    qint32 Z = 0;
};
