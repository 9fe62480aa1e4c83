// Drawers of the boundary segments and of bedrock strata.

#include "model/OSoil.h"
#include "model/OStrata.h"
#include "model/WSegList.h"
#include "model/WSegment.h"
#include "view/DrawTools.h"
#include "view/WDC.h"

#include <algorithm>

using namespace drawtools;

void WSegment::Draw(WDC& dc) const
{
    // A line without a level (lower limit of a water zone) has no place on the drawing.
    if (!dc.m_pDC || HasAbsentOrdinate())
        return;
    Canvas& canvas = *dc.m_pDC;
    const CanvasRect v = VisibleBox(dc);
    const qint32 yb = std::min({Y1, Y2, dc.m_Params.YMin});
    const qint32 yTop = std::max(Y1, Y2);
    // Each end, the band's bottom and the highest end mapped once.
    const qint32 dx1 = dc.XToDevice(X1);
    const qint32 dx2 = dc.XToDevice(X2);
    const qint32 dyb = dc.YToDevice(yb);
    if (dx1 > v.right || dx2 < v.left || dyb > v.top || dc.YToDevice(yTop) < v.bottom)
        return;
    const QPoint p1(dx1, dc.YToDevice(Y1));
    const QPoint p2(dx2, dc.YToDevice(Y2));

    const int mask = dc.m_nLayerMask;
    const OSoil* soil = Soil.get();
    // Every segment of the section should have a soil; one without draws its line
    // and leaves the band empty.
    if ((mask & LayerBit::SoilFill) && soil) {
        const QPoint b1(dx1, dyb);
        FillSoilArea(dc, ClosedFigure(dc, {b1, p1, p2, QPoint(dx2, dyb), b1}), *soil, X1, X2, yTop,
                     yb, true);
    }

    if (!DrawFlag)
        return;
    CanvasPen pen;
    if ((mask & LayerBit::SoilFill) || !(mask & LayerBit::SoilTable))
        pen = IsProfile ? GeometricPen(24, 0, PenCap::Square) : CosmeticPen(0);
    else
        pen = GeometricPen(47, soil ? soil->Colour : 0, PenCap::Round);
    const PenScope scope(canvas, pen);
    canvas.moveTo(p1);
    canvas.lineTo(p2);
}

void WSegList::Draw(WDC& dc) const
{
    for (const auto& segment : m_items)
        segment->Draw(dc);
}

void OStrata::DrawBedRock(WDC& dc) const
{
    if (!BedRock || Points.empty() || !dc.m_pDC)
        return;
    const int savedMask = dc.m_nLayerMask;
    dc.m_nLayerMask = LayerBit::SoilFill | LayerBit::SoilColours;
    OSoil white;
    white.Colour = ModelRgb(255, 255, 255);
    white.Ru = 0.0f;

    std::vector<QPoint> line;
    line.reserve(Points.size());
    for (const auto& p : Points)
        line.emplace_back(p->X, p->Y);
    const std::vector<QPoint> kept = VisiblePolyline(dc, VisibleBox(dc), line, true);
    for (size_t i = 1; i < kept.size(); ++i) {
        const WSegment piece(kept[i - 1].x(), kept[i - 1].y(), kept[i].x(), kept[i].y(), &white, 1);
        piece.Draw(dc);
    }
    dc.m_nLayerMask = savedMask;
}
