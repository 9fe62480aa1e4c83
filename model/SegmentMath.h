#pragma once

#include "model/FixedMath.h"
#include "model/Units.h"

#include <QtGlobal>

// Exact integer helpers of the boundary segments. Coordinates are fixed point
// (1e-4 m). Differences are taken in 64 bits and products in 128 bits, so no
// pair of int32 inputs can overflow; every quotient truncates toward zero.
namespace segmath {

using Wide = __int128;

// a * b / c truncated toward zero; 0 when c is 0 (callers never pass it). Saturates
// at +-2^62 so that adding an int32 to the result cannot overflow either.
inline qint64 MulDiv(qint64 a, qint64 b, qint64 c)
{
    constexpr qint64 limit = qint64(1) << 62;
    constexpr qint64 narrow = qint64(1) << 31;
    if (c == 0)
        return 0;
    // Factors of 31 bits or less (differences of nearby coordinates, nearly
    // always): the product fits 62 bits, and a 64-bit division gives the same
    // quotient several times faster than a 128-bit one.
    if (a > -narrow && a < narrow && b > -narrow && b < narrow)
        return a * b / c;
    const Wide q = Wide(a) * b / c;
    if (q > Wide(limit))
        return limit;
    if (q < -Wide(limit))
        return -limit;
    return static_cast<qint64>(q);
}

// (a + b) / 2 truncated toward zero, without the int32 overflow of a + b.
inline qint32 Half(qint32 a, qint32 b)
{
    return static_cast<qint32>((qint64(a) + b) / 2);
}

// Sign of the cross product (v - u) x (p - u): 0 when p lies on the line u v,
// positive when p lies to the left of u -> v.
inline int CrossSign(qint32 ux, qint32 uy, qint32 vx, qint32 vy, qint32 px, qint32 py)
{
    const Wide c =
        Wide(qint64(vx) - ux) * (qint64(py) - uy) - Wide(qint64(px) - ux) * (qint64(vy) - uy);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

} // namespace segmath
