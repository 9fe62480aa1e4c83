#include "view/PageMetafile.h"

#include "view/ViewState.h"

#include <algorithm>

namespace {

CanvasRect ToCanvas(const QRect& r)
{
    // QRect holds left, top, right, bottom in x1, y1, x2, y2.
    return CanvasRect{r.left(), r.top(), r.right(), r.bottom()};
}

} // namespace

namespace PageMetafile {

ViewSwitches Switches(const ViewState& state)
{
    ViewSwitches s;
    s.soilFill = state.m_bSoilFill;
    s.water = state.m_bWater;
    s.soilTable = state.m_bSoilTable;
    s.waterTable = state.m_bWaterTable;
    s.blockTable = state.m_bBlockTable;
    s.resultTable = state.m_bResultTable;
    s.loads = state.m_bLoads;
    s.grid = state.m_bGrid;
    s.gabionTable = state.m_bGabionTable;
    s.ostrelTable = state.m_bOstrelTable;
    return s;
}

PageRects Rects(const ViewState& state)
{
    PageRects r;
    r.legend = ToCanvas(state.m_rcLegend);
    r.title = ToCanvas(state.m_rcTitle);
    r.upper = ToCanvas(state.m_rcUpper);
    r.drawing = ToCanvas(state.m_rcDrawing);
    r.tableColumns = state.m_nTableColumns;
    return r;
}

QByteArray Render(const CTolvenhartDoc& doc, const ViewState& state, const QString& description,
                  const EmfImageDecoder& decoder, const EmfDevice& device)
{
    const qint32 w = std::max(state.m_PageSize.width(), 0);
    const qint32 h = std::max(state.m_PageSize.height(), 0);
    EmfCanvas canvas({-Margin, -Margin, w + Margin, h + Margin}, description, device);
    if (decoder)
        canvas.setImageDecoder(decoder);
    canvas.save();
    CanvasPath frame;
    frame.moveTo({-Margin, Margin});
    frame.lineTo({w + Margin, Margin});
    frame.lineTo({w + Margin, -h - Margin});
    frame.lineTo({-Margin, -h - Margin});
    frame.lineTo({-Margin, Margin});
    frame.closeFigure();
    canvas.clipToPath(frame, ClipMode::Replace);
    // A metafile is never centred like the screen.
    WDCParams working = state.m_WorkParams;
    working.OriginX = 0;
    working.OriginY = 0;
    if (state.m_Search)
        PageDrawing::DrawPage(canvas, doc, *state.m_Search, Switches(state), Rects(state),
                              state.m_PageSize, working, true, state.m_strViewName);
    canvas.restore();
    return canvas.finish();
}

} // namespace PageMetafile
