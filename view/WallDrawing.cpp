// Drawers of block walls with their layers, gabion walls and Ostrel walls.

#include "standards/Geotessuto.h"
#include "standards/ProductCatalogue.h"
#include "model/FixedMath.h"
#include "model/OBlock.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/OGeoGriglia.h"
#include "model/OOstrel.h"
#include "model/ORinfo.h"
#include "model/OSoil.h"
#include "model/Units.h"
#include "view/DrawTools.h"
#include "view/WDC.h"

#include <algorithm>
#include <array>
#include <cstdlib>

using namespace drawtools;

namespace {

constexpr int kCagePatternScreen = 192; // gabion cage pattern on screen
constexpr int kCagePatternPrint = 193;  // and on printers

// A rectangle of world coordinates as a closed device path.
CanvasPath RectPath(const WDC& dc, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    CanvasPath path;
    path.moveTo(dc.ToDevice(x1, y1));
    path.lineTo(dc.ToDevice(x1, y2));
    path.lineTo(dc.ToDevice(x2, y2));
    path.lineTo(dc.ToDevice(x2, y1));
    path.closeFigure();
    return path;
}

void Line(WDC& dc, qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    dc.m_pDC->moveTo(dc.ToDevice(FixedClamp(x1), FixedClamp(y1)));
    dc.m_pDC->lineTo(dc.ToDevice(FixedClamp(x2), FixedClamp(y2)));
}

// The gabion cage pattern of the target, loaded into the canvas once a pass; 0
// when the pack has no such picture.
CanvasImageId CagePattern(WDC& dc)
{
    return dc.SharedBitmap(dc.m_pDC->isPrinting() ? kCagePatternPrint : kCagePatternScreen);
}

} // namespace

void OGeoGriglia::Draw(WDC& dc) const
{
    if (!dc.m_pDC || VertexCount < 2 || VertexCount > kMaxVertices)
        return;
    Canvas& canvas = *dc.m_pDC;
    const ORinfo* rinfo = Rinfo.get();
    const Geotessuto* product = rinfo ? rinfo->FindProduct(g_ProductCatalogue) : nullptr;
    // A product missing from the catalogue is drawn as a solid line, like a facing product.
    const bool dashed = product && product->Tipo > 2;
    const PenScope pen(
        canvas, GeometricPen(35, 0, PenCap::Square, dashed ? PenStyle::Dash : PenStyle::Solid));

    // Offsets that keep the folds of a wrapped layer apart on the drawing; the
    // second flag is m_bDoubled, the code m_nShape.
    std::array<qint32, kMaxVertices> dx{};
    std::array<qint32, kMaxVertices> dy{};
    const bool second = m_bDoubled != 0;
    switch (VertexCount) {
    case 2:
        dy = {17, 17};
        break;
    case 4:
        dy = second ? std::array<qint32, kMaxVertices>{-35, -35, 70, 70}
                    : std::array<qint32, kMaxVertices>{-52, -52, 52, 52};
        if (m_nShape == 1)
            dx[1] = dx[2] = 70;
        else if (m_nShape == 2)
            dx[1] = dx[2] = -70;
        break;
    case 5:
        dy[1] = dy[2] = -35;
        break;
    case 6: {
        const qint32 c = second ? 70 : 35;
        dy = {-35, -35, c, c, -35, -35};
        break;
    }
    case 8:
        if (second)
            dy = {70, -35, -35, 70, 70, -35, -35, 70};
        else
            dy[1] = dy[2] = dy[5] = dy[6] = -35;
        break;
    default:
        break;
    }
    canvas.moveTo(QPoint(dc.XToDevice(Vertices[0].x()),
                         FixedClamp(qint64(dc.YToDevice(Vertices[0].y())) + dy[0])));
    for (int i = 1; i < VertexCount; ++i) {
        const QPoint p = dc.ToDevice(Vertices[size_t(i)].x(), Vertices[size_t(i)].y());
        canvas.lineTo(QPoint(FixedClamp(qint64(p.x()) + dx[size_t(i)]),
                             FixedClamp(qint64(p.y()) + dy[size_t(i)])));
    }
}

void OBlock::Draw(WDC& dc) const
{
    if (!dc.m_pDC)
        return;
    Canvas& canvas = *dc.m_pDC;
    const QPoint a = Corners[FaceFoot];
    const QPoint b = Corners[BackFoot];
    const QPoint c = Corners[BackTop];
    const QPoint d = Corners[FaceTop];
    const CanvasRect v = VisibleBox(dc);
    if ((Side == -1 && (dc.XToDevice(a.x()) < v.left || dc.XToDevice(c.x()) > v.right)) ||
        (Side == 0 && (dc.XToDevice(b.x()) < v.left || dc.XToDevice(a.x()) > v.right)) ||
        (Side == 1 && (dc.XToDevice(c.x()) < v.left || dc.XToDevice(a.x()) > v.right)))
        return;

    const int mask = dc.m_nLayerMask;
    const qint64 h = PitchP; // course height: the facing unit's height
    const qint64 e = FlapJ;  // cell depth: the facing unit's depth
    const qint32 facing = ProductType;
    if (facing == 1 || facing == 2 || SegmentWall) {
        // A course height of 0 or below gives no courses instead of a division by 0.
        const qint64 n = h > 0 ? (qint64(d.y()) - a.y() + h / 2) / h : 0;
        if (n > 0 && (facing == 1 || SegmentWall) && (mask & LayerBit::SoilFill)) {
            const qint64 run = qint64(d.x()) - a.x();
            const qint64 s = run / n;
            const qint64 width = (std::abs(run) + n - 1) / n;
            const bool leftward = b.x() < a.x();
            const qint64 ee = leftward ? -e : e;
            const qint64 g = leftward ? -width : width;
            const OSoil* fill = CageFillSoil.get();
            const OSoil* embankment = EmbankmentSoil.get();
            const qint32 visibleBottom = dc.YToWorld(v.bottom);
            const qint32 visibleTop = dc.YToWorld(v.top);
            auto cell = [&](const OSoil* soil, qint64 x1, qint64 x2, qint32 y1, qint32 y2) {
                if (!soil)
                    return;
                const qint32 cx1 = FixedClamp(x1);
                const qint32 cx2 = FixedClamp(x2);
                FillSoilArea(dc, RectPath(dc, cx1, y1, cx2, y2), *soil, cx1, cx2, y2, y1, false);
            };
            for (qint64 k = 0; g != 0 && k < n; ++k) {
                const qint32 yk = FixedClamp(a.y() + k * h);
                const qint32 top = FixedClamp(std::min<qint64>(qint64(yk) + h, d.y()));
                // Courses outside the visible height would be clipped away.
                if (yk > std::max(visibleBottom, visibleTop) ||
                    top < std::min(visibleBottom, visibleTop))
                    continue;
                const qint64 fx = a.x() + k * s;
                const qint64 bx = b.x() - k * s;
                cell(fill, fx, fx + g, yk, top);
                if (Side == 0)
                    cell(fill, bx, bx - g, yk, top);
                cell(embankment, fx + ee, fx + ee + g, yk, top);
                if (Side == 0)
                    cell(embankment, bx - ee, bx - ee - g, yk, top);
            }
        }
        if (mask & LayerBit::SoilFill) {
            Line(dc, a.x(), a.y(), b.x(), a.y());
            Line(dc, d.x(), d.y(), c.x(), d.y());
        }
    }

    for (const auto& layer : Geogrids)
        layer->Draw(dc);

    if (!(mask & LayerBit::BlockTable))
        return;
    const FontScope font(canvas, LabelFont(dc));
    qint64 th = canvas.textMetrics().height;
    if (facing == 1 && h > 0)
        th = std::max<qint64>(th, qint64(dc.YToDevice(FixedClamp(h))) - dc.YToDevice(0));
    qint64 t = Lean(th, qint64(dc.XToDevice(a.x())) - dc.XToDevice(d.x()),
                    qint64(dc.YToDevice(d.y())) - dc.YToDevice(a.y()));
    const bool faceLeft = a.x() < b.x();
    if (faceLeft)
        t = std::min<qint64>(facing == 1 ? t - 80 : t, -100);
    else
        t = std::max<qint64>(facing == 1 ? t + 80 : t, 100);
    WriteWallName(dc, Name, dc.ToDevice(d.x(), d.y()), t, faceLeft);
}

void OGabion::Draw(WDC& dc, const OSoil* fillSoil, int cagePattern) const
{
    if (!dc.m_pDC)
        return;
    Canvas& canvas = *dc.m_pDC;
    qint32 x1 = Corners[0].x(), x2 = x1, y1 = Corners[0].y(), y2 = y1;
    for (const QPoint& p : Corners) {
        x1 = std::min(x1, p.x());
        x2 = std::max(x2, p.x());
        y1 = std::min(y1, p.y());
        y2 = std::max(y2, p.y());
    }
    const CanvasRect v = VisibleBox(dc);
    if (dc.XToDevice(x1) > v.right || dc.XToDevice(x2) < v.left || dc.YToDevice(y1) > v.top ||
        dc.YToDevice(y2) < v.bottom)
        return;
    if (!(dc.m_nLayerMask & LayerBit::SoilFill))
        return;

    const QPoint c0 = dc.ToDevice(Corners[0].x(), Corners[0].y());
    const QPoint c1 = dc.ToDevice(Corners[1].x(), Corners[1].y());
    const QPoint c2 = dc.ToDevice(Corners[2].x(), Corners[2].y());
    const QPoint c3 = dc.ToDevice(Corners[3].x(), Corners[3].y());
    const CanvasPath& path = ClosedFigure(dc, {c0, c1, c2, c3});
    if (dc.m_nLayerMask & LayerBit::SoilColours) {
        const CanvasImageId pattern = cagePattern == 0 ? CagePattern(dc) : std::max(cagePattern, 0);
        if (pattern) {
            const CanvasBrush oldBrush = canvas.selectBrush(CanvasBrush::fromPattern(pattern));
            const RasterOp oldOp = canvas.setRasterOp(RasterOp::MaskPen);
            canvas.fillPath(path);
            canvas.setRasterOp(oldOp);
            canvas.selectBrush(oldBrush);
        }
    } else if (fillSoil) {
        canvas.save();
        canvas.clipToPath(path, ClipMode::Intersect);
        dc.FillTextPattern(x1, x2, y1, y2, fillSoil->Name);
        canvas.restore();
    }
    const PenScope pen(canvas, dc.m_Pen);
    const QPoint outline[] = {c0, c1, c2, c3, c0};
    canvas.lineThrough(outline);
}

void OGabionWall::Draw(WDC& dc) const
{
    if (!dc.m_pDC)
        return;
    Canvas& canvas = *dc.m_pDC;
    if (!Gabions.empty()) {
        // One pattern for all courses of every wall, only when it will be used.
        const bool patterned =
            (dc.m_nLayerMask & LayerBit::SoilFill) && (dc.m_nLayerMask & LayerBit::SoilColours);
        const CanvasImageId pattern = patterned ? CagePattern(dc) : 0;
        for (const auto& course : Gabions)
            course->Draw(dc, FillSoil.get(), pattern ? pattern : -1);
    }
    if (Gabions.empty())
        return;

    // The friction lines: the base line for the base friction reduction, the back
    // face for the back friction reduction.
    const qint64 ox = qint64(dc.DeviceDXToWorld(2)) + 80;
    const qint64 oy = qint64(dc.DeviceDYToWorld(2)) + 80;
    if (BaseFrictionOn) {
        const PenScope pen(canvas, GeometricPen(40, 0, PenCap::Square, PenStyle::Dash));
        const OGabion& first = *Gabions.front();
        Line(dc, first.Corners[0].x(), first.Corners[0].y() - oy, first.Corners[1].x(),
             first.Corners[1].y() - oy);
    }
    if (BackFrictionOn) {
        const PenScope pen(canvas, GeometricPen(40, 0, PenCap::Square, PenStyle::Dash));
        const qint64 sigma = Side == -1 ? -1 : 1;
        const OGabion* below = nullptr;
        for (const auto& item : Gabions) {
            const OGabion& q = *item;
            Line(dc, sigma * ox + q.Corners[1].x(), q.Corners[1].y(), sigma * ox + q.Corners[2].x(),
                 q.Corners[2].y());
            if (below) {
                const OGabion& p = *below;
                const qint64 up = sigma * q.Corners[1].x() < sigma * p.Corners[2].x() ? oy : -oy;
                Line(dc, sigma * ox + q.Corners[1].x(), q.Corners[1].y() + up,
                     sigma * ox + p.Corners[2].x(), p.Corners[2].y() + up);
            }
            below = &q;
        }
    }

    if (!(dc.m_nLayerMask & LayerBit::GabionTable))
        return;
    const OGabion& top = *Gabions.back();
    const QPoint c1 = top.Corners[0];
    const QPoint c4 = top.Corners[3];
    const FontScope font(canvas, LabelFont(dc));
    qint64 t =
        Lean(canvas.textMetrics().height, qint64(dc.XToDevice(c1.x())) - dc.XToDevice(c4.x()),
             qint64(dc.YToDevice(c4.y())) - dc.YToDevice(c1.y()));
    const bool faceLeft = c1.x() < top.Corners[1].x();
    t = faceLeft ? std::min<qint64>(t - 80, -100) : std::max<qint64>(t + 80, 100);
    WriteWallName(dc, Name, dc.ToDevice(c4.x(), c4.y()), t, faceLeft);
}

void OOstrel::Draw(WDC& dc) const
{
    if (!dc.m_pDC)
        return;
    Canvas& canvas = *dc.m_pDC;
    const QPoint p0 = CornersA[0]; // foot of the face
    const QPoint p1 = CornersA[1];
    const QPoint p2 = CornersA[2];
    const QPoint p3 = CornersA[3]; // top of the face
    const qint32 side = WallSide;
    const CanvasRect v = VisibleBox(dc);
    if ((side == -1 && (dc.XToDevice(p0.x()) < v.left || dc.XToDevice(p2.x()) > v.right)) ||
        (side == 0 && (dc.XToDevice(p1.x()) < v.left || dc.XToDevice(p0.x()) > v.right)) ||
        (side == 1 && (dc.XToDevice(p2.x()) < v.left || dc.XToDevice(p0.x()) > v.right)))
        return;

    if (dc.m_nLayerMask & LayerBit::SoilFill) {
        const PenScope pen(canvas, dc.m_Pen);
        const std::array<QPoint, 9> outline = {
            p0, p1, CornersB[0], CornersB[1], CornersB[2], CornersB[3], p2, p3, p0};
        canvas.moveTo(dc.ToDevice(outline[0].x(), outline[0].y()));
        for (size_t i = 1; i < outline.size(); ++i)
            canvas.lineTo(dc.ToDevice(outline[i].x(), outline[i].y()));
    }

    // Facing panels: the outer and inner faces with their joints staggered.
    const qint64 g = FixedOrZero(FacingThick / 2.0);
    const qint64 ph = FixedOrZero(PanelHeight);
    const qint64 wallTop = qint64(p0.y()) + FixedOrZero(WallHeight);
    {
        const qint32 width =
            std::max(dc.WorldSizeToDevice(QSize(FixedClamp(g), FixedClamp(g))).width(), 40);
        const PenScope pen(canvas, GeometricPen(width, 0, PenCap::Flat));
        const qint64 outerX = p0.x();
        const qint64 innerX = p0.x() + g * side;
        qint64 yb = p0.y();
        // A panel height of 0 or below has no joints: the facing is drawn as one panel.
        if (ph > 0) {
            // The panels repeat until their top passes the wall height less the top
            // zone, at least once: N panels. Only those near the visible height are
            // drawn, so that a tiny panel height cannot stall the drawing.
            const qint64 limit = FixedOrZero(double(WallHeight) - double(TopZone[0]));
            const qint64 count = std::max<qint64>(1, FloorDiv(limit, ph));
            const qint64 wb = std::min(dc.YToWorld(v.bottom), dc.YToWorld(v.top));
            const qint64 wt = std::max(dc.YToWorld(v.bottom), dc.YToWorld(v.top));
            const qint64 first = std::max<qint64>(0, FloorDiv(wb - p0.y() - std::abs(g) - ph, ph));
            const qint64 last =
                std::min<qint64>(count - 1, FloorDiv(wt - p0.y() + std::abs(g), ph) + 1);
            for (qint64 k = first; k <= last; ++k) {
                const qint64 base = p0.y() + k * ph;
                const qint64 r = k == 0 ? 0 : g;
                const qint64 runningTop = p0.y() + ph - g + k * ph;
                Line(dc, outerX, base + r, outerX, base + g / 2 + ph);
                Line(dc, innerX, base - r / 2, innerX, runningTop);
            }
            yb = p0.y() + count * ph;
        }
        Line(dc, outerX, yb + g, outerX, wallTop);
        Line(dc, innerX, yb - g / 2, innerX, wallTop);
    }

    if (!Layers.empty()) {
        const PenScope pen(canvas, GeometricPen(40, 0, PenCap::Flat));
        for (const auto& layer : Layers)
            Line(dc, p0.x(), layer->Elevation, p0.x() + qint64(side) * FixedOrZero(layer->Length),
                 layer->Elevation);
    }

    if (!(dc.m_nLayerMask & LayerBit::OstrelTable))
        return;
    const FontScope font(canvas, LabelFont(dc));
    qint64 t =
        Lean(canvas.textMetrics().height, qint64(dc.XToDevice(p0.x())) - dc.XToDevice(p3.x()),
             qint64(dc.YToDevice(p3.y())) - dc.YToDevice(p0.y()));
    const bool faceLeft = p0.x() < p1.x();
    t = faceLeft ? std::min<qint64>(t, -100) : std::max<qint64>(t, 100);
    WriteWallName(dc, Name, dc.ToDevice(p3.x(), p3.y()), t, faceLeft);
}
