#pragma once

#include "model/Units.h"

#include <QtGlobal>

#include <cmath>

// Integer helpers of the fixed-point geometry that can never overflow.

// -v for a fixed-point value. The absent marker INT_MIN has no negative in
// int32 and stays absent.
inline qint32 FixedNegate(qint32 v)
{
    return v == kAbsentFixed ? kAbsentFixed : -v;
}

// A 64-bit result clamped into the int32 range, INT_MIN excluded so that a sum
// never turns into the absent marker by accident.
inline qint32 FixedClamp(qint64 v)
{
    if (v > 2147483647)
        return 2147483647;
    if (v < -2147483647)
        return -2147483647;
    return static_cast<qint32>(v);
}

// a + b without overflow, clamped as FixedClamp.
inline qint32 FixedAdd(qint32 a, qint32 b)
{
    return FixedClamp(static_cast<qint64>(a) + b);
}

// n / d rounded toward minus infinity and toward plus infinity; d > 0.
inline qint64 FloorDiv(qint64 n, qint64 d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

inline qint64 CeilDiv(qint64 n, qint64 d)
{
    return -FloorDiv(-n, d);
}

// trunc(v) toward zero as an int32: NaN counts as 0, values beyond the range
// saturate at +-2147483647 (never the absent marker).
inline qint32 TruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483647.0)
        return -2147483647;
    return static_cast<qint32>(v);
}
