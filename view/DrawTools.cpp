#include "view/DrawTools.h"

#include "model/FixedMath.h"
#include "model/OSoil.h"
#include "model/Units.h"
#include "model/WSegment.h"
#include "platform/ShownName.h"
#include "view/WDC.h"

#include <algorithm>
#include <cmath>

namespace drawtools {

CanvasPen GeometricPen(qint32 width, qint32 colour, PenCap cap, PenStyle style)
{
    return CanvasPen{style, width, colour, cap, PenJoin::Miter};
}

CanvasPen CosmeticPen(qint32 colour)
{
    return CanvasPen{PenStyle::Solid, 0, colour, PenCap::Round, PenJoin::Round};
}

qint32 FixedOrZero(double metres)
{
    const qint32 v = LengthToFixed(metres);
    return v == kAbsentFixed ? 0 : v;
}

const CanvasPath& ClosedFigure(WDC& dc, std::initializer_list<QPoint> points)
{
    CanvasPath& path = dc.m_Figure;
    path.figures.resize(1);
    path.figures.front().points.assign(points);
    path.figures.front().closed = true;
    return path;
}

CanvasRect VisibleBox(const WDC& dc)
{
    CanvasRect box;
    dc.GetClipBox(box);
    return box;
}

void FillSoilArea(WDC& dc, const CanvasPath& path, const OSoil& soil, qint32 x1, qint32 x2,
                  qint32 y1, qint32 y2, bool hatchRu)
{
    Canvas& canvas = *dc.m_pDC;
    if (path.isEmpty())
        return;
    if (dc.m_nLayerMask & LayerBit::SoilColours) {
        const CanvasBrush oldBrush = canvas.selectBrush(CanvasBrush::solid(soil.Colour));
        canvas.fillPath(path);
        if (hatchRu && soil.Ru > 0 && dc.m_Bitmap) {
            canvas.selectBrush(CanvasBrush::fromPattern(dc.m_Bitmap));
            const RasterOp oldOp = canvas.setRasterOp(RasterOp::XorPen);
            canvas.fillPath(path);
            canvas.setRasterOp(oldOp);
        }
        canvas.selectBrush(oldBrush);
        return;
    }
    canvas.save();
    canvas.clipToPath(path, ClipMode::Intersect);
    dc.FillTextPattern(x1, x2, y1, y2, ShownName(soil.Name));
    canvas.restore();
}

qint32 PolylineYAt(const std::vector<QPoint>& points, qint32 x)
{
    if (points.empty())
        return 0;
    if (x <= points.front().x())
        return points.front().y();
    for (size_t i = 1; i < points.size(); ++i) {
        const QPoint a = points[i - 1];
        const QPoint b = points[i];
        if (x <= b.x())
            return WSegment(a.x(), a.y(), b.x(), b.y(), nullptr, 0).YAt(x);
    }
    return points.back().y();
}

std::vector<QPoint> VisiblePolyline(const WDC& dc, const CanvasRect& visible,
                                    const std::vector<QPoint>& points, bool cutRight)
{
    std::vector<QPoint> kept;
    if (points.size() < 2)
        return kept;
    if (cutRight && dc.XToDevice(points.front().x()) > visible.right)
        return kept;
    for (size_t i = 1; i < points.size(); ++i) {
        const QPoint a = points[i - 1];
        const QPoint b = points[i];
        const WSegment line(a.x(), a.y(), b.x(), b.y(), nullptr, 0);
        if (kept.empty()) {
            if (dc.XToDevice(b.x()) < visible.left)
                continue;
            if (dc.XToDevice(a.x()) < visible.left) {
                const qint32 x0 = dc.XToWorld(visible.left);
                kept.emplace_back(x0, line.YAt(x0));
            } else {
                kept.push_back(a);
            }
        }
        if (cutRight && dc.XToDevice(b.x()) > visible.right) {
            const qint32 x1 = dc.XToWorld(visible.right);
            kept.emplace_back(x1, line.YAt(x1));
            break;
        }
        kept.push_back(b);
    }
    return kept;
}

ArrowVectors MakeArrow(const WDC& dc, double degrees, double shaft, double head, double halfWidth)
{
    const double theta = degrees * 3.141592654 / 180.0;
    double ux = std::sin(theta) * dc.m_Params.ScaleX;
    double uy = std::cos(theta) * dc.m_Params.ScaleY;
    const double length = std::hypot(ux, uy);
    if (!(length > 0) || !std::isfinite(length))
        return ArrowVectors{};
    ux /= length;
    uy /= length;
    return ArrowVectors{TruncToInt(shaft * ux),     TruncToInt(shaft * uy),
                        TruncToInt(head * ux),      TruncToInt(head * uy),
                        TruncToInt(halfWidth * ux), TruncToInt(halfWidth * uy)};
}

void DrawOpenHead(Canvas& canvas, QPoint t, const ArrowVectors& a)
{
    canvas.moveTo(QPoint(t.x() - a.Ey - a.Kx, t.y() + a.Ky - a.Ex));
    canvas.lineTo(t);
    canvas.moveTo(QPoint(t.x() + a.Ey - a.Kx, t.y() + a.Ex + a.Ky));
    canvas.lineTo(t);
}

CanvasFont LabelFont(const WDC& dc, qint32 escapement)
{
    CanvasFont font = dc.m_LogFont;
    font.height = -300;
    font.escapement = escapement;
    return font;
}

qint64 Lean(qint64 n, qint64 num, qint64 den)
{
    return den == 0 ? 0 : n * num / den;
}

void WriteWallName(WDC& dc, const QString& name, QPoint corner, qint64 lean, bool faceLeft)
{
    Canvas& canvas = *dc.m_pDC;
    const CanvasTextMetrics metrics = canvas.textMetrics();
    const int oldAlign =
        canvas.setTextAlign((faceLeft ? TextAlign::Right : TextAlign::Left) | TextAlign::Baseline);
    const QPoint at(FixedClamp(corner.x() + lean),
                    FixedClamp(qint64(corner.y()) + metrics.internalLeading - metrics.ascent));
    canvas.textOut(at, ShownName(name));
    canvas.setTextAlign(oldAlign);
}

} // namespace drawtools
