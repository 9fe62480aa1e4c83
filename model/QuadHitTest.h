#pragma once

#include <QPoint>

// Strict inside tests of the wall hit tests, exact in integers (fixed-point
// coordinates, 1e-4 m; the cross products are taken in 128 bits, so no int32
// input can overflow them).

// True when p lies strictly inside triangle a b c, whichever its orientation.
bool TriangleStrictlyContains(QPoint a, QPoint b, QPoint c, QPoint p);

// True when p lies strictly inside the quadrilateral a b c d (corners in order).
// Points on the outer edges are outside; points on an inner diagonal are inside,
// and so is the crossing point of the diagonals. A point on the extension of a
// diagonal beyond the quadrilateral is outside.
bool QuadStrictlyContains(QPoint a, QPoint b, QPoint c, QPoint d, QPoint p);
