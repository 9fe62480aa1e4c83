#include "model/QuadHitTest.h"

namespace {

using Wide = __int128;

Wide cross(QPoint u, QPoint v, QPoint p)
{
    return Wide(qint64(v.x()) - u.x()) * (qint64(p.y()) - u.y()) -
           Wide(qint64(p.x()) - u.x()) * (qint64(v.y()) - u.y());
}

} // namespace

bool TriangleStrictlyContains(QPoint a, QPoint b, QPoint c, QPoint p)
{
    const Wide ab = cross(a, b, p);
    const Wide bc = cross(b, c, p);
    const Wide ca = cross(c, a, p);
    return (ab < 0 && bc < 0 && ca < 0) || (ab > 0 && bc > 0 && ca > 0);
}

bool QuadStrictlyContains(QPoint a, QPoint b, QPoint c, QPoint d, QPoint p)
{
    if (cross(b, d, p) != 0)
        return TriangleStrictlyContains(a, b, d, p) || TriangleStrictlyContains(b, c, d, p);
    if (cross(a, c, p) != 0)
        return TriangleStrictlyContains(a, b, c, p) || TriangleStrictlyContains(a, c, d, p);
    // On both diagonals: their crossing point.
    return true;
}
