#include "model/OstrelHitTest.h"

#include "model/QuadHitTest.h"
#include "model/SegmentMath.h"

#include <algorithm>

namespace {

bool OnSegment(QPoint u, QPoint v, QPoint p)
{
    return segmath::CrossSign(u.x(), u.y(), v.x(), v.y(), p.x(), p.y()) == 0 &&
           std::min(u.x(), v.x()) <= p.x() && p.x() <= std::max(u.x(), v.x()) &&
           std::min(u.y(), v.y()) <= p.y() && p.y() <= std::max(u.y(), v.y());
}

// The notch under a step, edges included: its left and top edges are the back
// face and the step of the wall, which must stay outside.
bool NotchHolds(QPoint a, QPoint b, QPoint c, QPoint d, QPoint p)
{
    return QuadStrictlyContains(a, b, c, d, p) || OnSegment(a, b, p) || OnSegment(b, c, p) ||
           OnSegment(c, d, p) || OnSegment(d, a, p);
}

bool TwoBlocksContain(const std::array<QPoint, 4>& a, const std::array<QPoint, 4>& b, QPoint p)
{
    const QPoint &c1 = a[0], &c2 = a[1], &c3 = a[2], &c4 = a[3], &c7 = b[2], &c8 = b[3];
    return QuadStrictlyContains(c1, c2, c7, c4, p) || QuadStrictlyContains(c7, c8, c3, c4, p) ||
           QuadStrictlyContains(c1, c7, c3, c4, p);
}

bool ThreeBlocksContain(const std::array<QPoint, 4>& a, const std::array<QPoint, 4>& b, QPoint p)
{
    const QPoint &c1 = a[0], &c2 = a[1], &c3 = a[2], &c4 = a[3];
    const QPoint &c5 = b[0], &c6 = b[1], &c7 = b[2], &c8 = b[3];
    if (QuadStrictlyContains(c5, c6, c7, c4, p))
        return true;
    if (QuadStrictlyContains(c1, c2, c6, c4, p))
        return !NotchHolds(c2, QPoint(c6.x(), c2.y()), c6, c5, p);
    if (QuadStrictlyContains(c6, c8, c3, c4, p))
        return !NotchHolds(c6, QPoint(c8.x(), c6.y()), c8, c7, p);
    return false;
}

} // namespace

bool OstrelContains(const std::array<QPoint, 4>& a, const std::array<QPoint, 4>& b, int blocks,
                    QPoint p)
{
    switch (blocks) {
    case 1:
        return QuadStrictlyContains(a[0], a[1], a[2], a[3], p);
    case 2:
        return TwoBlocksContain(a, b, p);
    case 3:
        return ThreeBlocksContain(a, b, p);
    default:
        return false;
    }
}
