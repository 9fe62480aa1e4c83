// Drawers of the analysis: slip surfaces, search polylines, the settlement abscissa.

#include "model/ModelRgb.h"
#include "model/OCurva.h"
#include "model/OSearch.h"
#include "view/DrawTools.h"
#include "view/WDC.h"

using namespace drawtools;

namespace {

// The critical surface is drawn white over the others, inverting what lies
// below it on the screen; on paper, in print and in a metafile, it is drawn red.
// Any other inverting line (the search line) shows black over the white page
// on the screen, and is drawn black on paper and in a metafile too.
constexpr qint32 kMarkColour = ModelRgb(255, 255, 255);
constexpr qint32 kPrintedMark = ModelRgb(255, 0, 0);
constexpr qint32 kPrintedInversion = ModelRgb(0, 0, 0);

// The settlement abscissa: a broad green inverted line over the whole visible height.
void DrawSettlementLine(WDC& dc, qint32 x, bool dashed)
{
    Canvas& canvas = *dc.m_pDC;
    const CanvasRect v = VisibleBox(dc);
    const PenScope pen(canvas, GeometricPen(64, ModelRgb(0, 255, 0), PenCap::Square,
                                            dashed ? PenStyle::Dash : PenStyle::Solid));
    const RasterOp oldOp = canvas.setRasterOp(RasterOp::Not);
    canvas.moveTo(QPoint(dc.XToDevice(x), v.bottom));
    canvas.lineTo(QPoint(dc.XToDevice(x), v.top));
    canvas.setRasterOp(oldOp);
}

// Methods whose surfaces are ranked by their factor: only those within the
// band are drawn, and the one of the least factor is marked.
bool Ranked(qint32 method)
{
    return method == SearchParameters::MethodRigid ||
           method == SearchParameters::MethodIncremental ||
           method == SearchParameters::MethodFixedDisplacement;
}

} // namespace

void OCurva::Draw(WDC& dc, qint32 colour, bool thick) const
{
    if (Points.empty() || !dc.m_pDC)
        return;
    Canvas& canvas = *dc.m_pDC;
    const int mask = dc.m_nLayerMask;
    RasterOp op = RasterOp::Not;
    qint32 width = 64;
    if (!(mask & (LayerBit::SoilTable | LayerBit::BlockTable)) ||
        ((mask & LayerBit::LoadLabels) && !(mask & LayerBit::SoilFill))) {
        op = RasterOp::CopyPen;
        width = 96;
    }
    // Paper cannot show the inverted band of the screen: a black band among
    // black surfaces would mark nothing, and a metafile's player draws the
    // pen's own colour (white, yellow) where the screen inverts.
    if (thick && op == RasterOp::Not && canvas.isPaper()) {
        op = RasterOp::CopyPen;
        colour = colour == kMarkColour ? kPrintedMark : kPrintedInversion;
    }
    const PenScope pen(canvas,
                       thick ? GeometricPen(width, colour, PenCap::Square) : CosmeticPen(colour));
    const RasterOp oldOp = thick ? canvas.setRasterOp(op) : RasterOp::CopyPen;

    std::vector<QPoint> line;
    line.reserve(Points.size());
    for (const auto& p : Points)
        line.emplace_back(p->X, p->Y);
    const std::vector<QPoint> kept = VisiblePolyline(dc, VisibleBox(dc), line, false);
    for (size_t i = 0; i < kept.size(); ++i) {
        const QPoint p = dc.ToDevice(kept[i].x(), kept[i].y());
        if (i == 0)
            canvas.moveTo(p);
        else
            canvas.lineTo(p);
    }
    if (thick)
        canvas.setRasterOp(oldOp);
}

void OSearch::Draw(WDC& dc, const std::function<void(WDC&)>& surfaces) const
{
    if (!dc.m_pDC)
        return;
    const bool settlement = Params.Kind == SearchParameters::KindSettlement;
    if (!HasResults || Params.Kind == SearchParameters::KindOstrelCheck) {
        if (!SearchPoints.empty()) {
            OCurva search;
            search.Points = CopyPoints(SearchPoints);
            search.Draw(dc, ModelRgb(255, 255, 0), true);
        }
        if (settlement)
            DrawSettlementLine(dc, Params.EntryStartX, true);
        return;
    }

    dc.m_nLayerMask |= LayerBit::SoilTableBand;
    if (Curves.empty())
        return;
    if (surfaces)
        surfaces(dc);
    else
        DrawSurfaces(dc);
    // The mark is taken before the limit test: a surface too poor to draw can
    // still be the marked one.
    const OCurva* marked = nullptr;
    const bool ranked = Ranked(Params.DisplacementMethod);
    for (const auto& curve : Curves)
        if (Version < VersionWithResults || (ranked && curve->Id == MinFsCurveId))
            marked = curve.get();
    if (marked && !ColourByClass)
        marked->Draw(dc, kMarkColour, true);
    if (settlement)
        DrawSettlementLine(dc, Params.EntryStartX, false);
}

void OSearch::DrawSurfaces(WDC& dc) const
{
    if (!dc.m_pDC)
        return;
    const qint32 method = Params.DisplacementMethod;
    const bool ranked = Ranked(method);
    const std::vector<qint32>& colours = FsClassColours();
    for (const auto& curve : Curves) {
        int cls = 0;
        if (ranked) {
            const float fs = curve->Fs[method == SearchParameters::MethodIncremental ? 3 : 0];
            if (fs > DrawFsFactor * MinFs)
                continue;
            cls = FsClassOf(fs);
        }
        const qint32 colour =
            ColourByClass && cls >= 0 && cls < int(colours.size()) ? colours[size_t(cls)] : 0;
        curve->Draw(dc, colour, false);
    }
}
