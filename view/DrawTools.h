#pragma once

#include "model/FixedMath.h"
#include "platform/Canvas.h"

#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <vector>

class OSoil;
class WDC;

// Small pieces shared by the drawers of the section's objects. Lengths named
// "world" are fixed point (1e-4 m); everything else is in logical units (0.01 mm).
namespace drawtools {

// A geometric pen: solid brush of the colour, width in logical units, mitred joins.
CanvasPen GeometricPen(qint32 width, qint32 colour, PenCap cap, PenStyle style = PenStyle::Solid);
// A solid pen of width 0 (one device pixel).
CanvasPen CosmeticPen(qint32 colour);

// LengthToFixed(metres), with 0 for a length that is absent (NaN, too large).
qint32 FixedOrZero(double metres);

// Selects a pen for the lifetime of the object and puts the previous one back.
class PenScope
{
public:
    PenScope(Canvas& canvas, const CanvasPen& pen) : m_canvas(canvas), m_old(canvas.selectPen(pen))
    {
    }
    ~PenScope() { m_canvas.selectPen(m_old); }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    Canvas& m_canvas;
    CanvasPen m_old;
};

// The context's kept path (WDC::m_Figure) holding one closed figure of the points.
const CanvasPath& ClosedFigure(WDC& dc, std::initializer_list<QPoint> points);

// The box every drawer culls against (WDC::GetClipBox).
CanvasRect VisibleBox(const WDC& dc);

// Fills a closed path like a soil area: with layer bit SoilColours in the soil's
// colour (and, with `hatchRu`, the pore-pressure hatch XORed over it when Ru > 0
// and a pattern is loaded); without it the soil's name tiled over the world
// rectangle x1..x2, y1..y2 inside the path.
void FillSoilArea(WDC& dc, const CanvasPath& path, const OSoil& soil, qint32 x1, qint32 x2,
                  qint32 y1, qint32 y2, bool hatchRu);

// The part of a polyline (world points, x increasing) that meets the visible box:
// pairs that end left of it are skipped, the first pair that reaches it starts at
// its left side when it begins further left. With cutRight, nothing is kept when
// the first point lies right of the box, and the first pair that ends right of it
// is cut at its right side and ends the walk. Cut ordinates lie on the pair's line.
// Fewer than two points give nothing.
std::vector<QPoint> VisiblePolyline(const WDC& dc, const CanvasRect& visible,
                                    const std::vector<QPoint>& points, bool cutRight);

// The ordinate at x of a polyline (x increasing): the pair that holds x, else the
// nearer end's ordinate. An empty polyline gives 0.
qint32 PolylineYAt(const std::vector<QPoint>& points, qint32 x);

// Arrow vectors of a load at slope `degrees` (0 = pointing down), in logical units:
// the unit vector (sin, cos) scaled by the mapping's two scales and normalised,
// times the shaft length L, the head length K and the head half-width E. A
// direction of length 0 or not a number (a scale of 0, a NaN slope) gives zero
// vectors: the arrow collapses onto its tip instead of turning into NaN.
struct ArrowVectors
{
    qint32 Lx = 0, Ly = 0, Kx = 0, Ky = 0, Ex = 0, Ey = 0;
};
ArrowVectors MakeArrow(const WDC& dc, double degrees, double shaft, double head, double halfWidth);
// Strokes from the two corners of the head at tip t to t.
void DrawOpenHead(Canvas& canvas, QPoint t, const ArrowVectors& a);

// The context's font template at height -300 with the given escapement.
CanvasFont LabelFont(const WDC& dc, qint32 escapement = 0);

// Selects a font for the lifetime of the object and puts the previous one back.
class FontScope
{
public:
    FontScope(Canvas& canvas, const CanvasFont& font)
        : m_canvas(canvas), m_old(canvas.selectFont(font))
    {
    }
    ~FontScope() { m_canvas.selectFont(m_old); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    Canvas& m_canvas;
    CanvasFont m_old;
};

// Writes a wall's name on the baseline beside a top corner of the wall, with the
// font the caller selected: `lean` is added to the corner's x (right-aligned when the face
// is on the left, left-aligned otherwise) and the text hangs from the corner's y
// by the font's ascent less its internal leading.
void WriteWallName(WDC& dc, const QString& name, QPoint corner, qint64 lean, bool faceLeft);

// n * num / den truncated toward zero in 64 bits; 0 when den is 0.
qint64 Lean(qint64 n, qint64 num, qint64 den);

} // namespace drawtools
