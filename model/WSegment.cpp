#include "model/WSegment.h"

#include "model/OPoint.h"
#include "model/OSoil.h"
#include "model/SegmentMath.h"

#include <algorithm>

using namespace segmath;

WSegment::WSegment(qint32 xa, qint32 ya, qint32 xb, qint32 yb, OSoil* soil, qint32 drawFlag)
    : Soil(soil), DrawFlag(drawFlag)
{
    if (xa < xb) {
        X1 = xa, Y1 = ya, X2 = xb, Y2 = yb;
    } else {
        X1 = xb, Y1 = yb, X2 = xa, Y2 = ya;
    }
}

WSegment::WSegment(const OPoint& a, const OPoint& b, OSoil* soil, qint32 drawFlag, bool useW)
    : WSegment(a.X, useW ? a.W : a.Y, b.X, useW ? b.W : b.Y, soil, drawFlag)
{
}

WSegment::WSegment(const WSegment& other)
    : X1(other.X1), Y1(other.Y1), X2(other.X2), Y2(other.Y2), Soil(other.Soil),
      DrawFlag(other.DrawFlag), IsProfile(0)
{
}

qint32 WSegment::YAt(qint32 x) const
{
    if (HasAbsentOrdinate())
        return kAbsentFixed;
    if (X1 == X2)
        return Half(Y1, Y2);
    // The ends and a level line need no division; the interpolation gives the
    // same there.
    if (x == X1 || Y1 == Y2)
        return Y1;
    if (x == X2)
        return Y2;
    const qint64 rise = MulDiv(qint64(Y2) - Y1, qint64(x) - X1, qint64(X2) - X1);
    return FixedClamp(Y1 + rise);
}

int WSegment::Compare(const WSegment& other) const
{
    const WSegment& b = other;
    if (b.X1 >= X2 || b.X2 <= X1)
        return 0;
    const qint32 lo = std::max(X1, b.X1);
    const qint32 hi = std::min(X2, b.X2);
    const qint32 mid = Half(lo, hi);
    const qint32 a = YAt(mid);
    const qint32 o = b.YAt(mid);
    if (a != o)
        return a > o ? 1 : -1;
    if (YAt(lo) > b.YAt(lo))
        return 1;
    return YAt(hi) > b.YAt(hi) ? 1 : -1;
}

std::optional<QPoint> WSegment::IntersectPoint(const WSegment& other) const
{
    const WSegment& b = other;
    if (!(b.X2 > X1 && b.X1 < X2))
        return std::nullopt;
    qint32 lo, hi;
    qint64 dL, dR;
    if (X1 <= b.X1) {
        lo = b.X1;
        dL = qint64(b.Y1) - YAt(lo);
    } else {
        lo = X1;
        dL = qint64(b.YAt(lo)) - Y1;
    }
    if (X2 < b.X2) {
        hi = X2;
        dR = qint64(b.YAt(hi)) - Y2;
    } else {
        hi = b.X2;
        dR = qint64(b.Y2) - YAt(hi);
    }
    const bool absentA = HasAbsentOrdinate();
    const bool absentB = b.HasAbsentOrdinate();
    // Lines without a level meet only each other, and then they coincide.
    if (absentA != absentB)
        return std::nullopt;
    if (absentA || (dL == 0 && dR == 0)) {
        const qint32 x = X1 < lo ? lo : hi;
        return QPoint(x, b.YAt(x));
    }
    if ((dL > 0 && dR > 0) || (dL < 0 && dR < 0))
        return std::nullopt;
    const qint32 x = FixedClamp(lo + MulDiv(qint64(hi) - lo, dL, dL - dR));
    if (x == lo && dL != 0 && lo < hi)
        return CrossingInFirstUnit(b, lo, hi);
    // On a vertical segment the meeting point is where the other one passes.
    return QPoint(x, IsVertical() ? b.YAt(x) : YAt(x));
}

// The segments cross less than one unit after lo, which truncates onto lo: there
// neither would be cut and the crossing would be lost. The meeting point is
// moved to the first unit point inside the range; when the range is one unit
// long, to the end of the segment that ends at hi, so that the other one is cut
// there. When both end at hi no unit point lies between them: lo, as computed.
QPoint WSegment::CrossingInFirstUnit(const WSegment& b, qint32 lo, qint32 hi) const
{
    if (qint64(lo) + 1 < hi)
        return QPoint(lo + 1, YAt(lo + 1));
    if (X2 == hi && b.X2 != hi)
        return QPoint(X2, Y2);
    if (b.X2 == hi && X2 != hi)
        return QPoint(b.X2, b.Y2);
    return QPoint(lo, YAt(lo));
}

std::unique_ptr<OPoint> WSegment::Intersect(const WSegment& other) const
{
    const std::optional<QPoint> p = IntersectPoint(other);
    if (!p)
        return nullptr;
    return std::make_unique<OPoint>(p->x(), p->y(), kAbsentFixed, 0);
}

bool WSegment::LineHolds(qint32 x, qint32 y) const
{
    if (HasAbsentOrdinate() || y == kAbsentFixed)
        return HasAbsentOrdinate() && y == kAbsentFixed;
    return CrossSign(X1, Y1, X2, Y2, x, y) == 0;
}

void WSegment::SetStart(qint32 x, qint32 y)
{
    X1 = x;
    Y1 = y;
}

void WSegment::SetEnd(qint32 x, qint32 y)
{
    X2 = x;
    Y2 = y;
}
