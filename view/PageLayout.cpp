#include "view/PageLayout.h"

#include "standards/WordFiles.h"
#include "document/CTolvenhartDoc.h"
#include "platform/ShownName.h"
#include "view/WDC.h"

#include <algorithm>
#include <cmath>

namespace {

// The measures of the soil and water table: the widest text, the height of its
// line and the number of lines.
struct TableMeasure
{
    qint32 widest = 0;
    qint32 lineHeight = 0;
    qint64 lines = 0;
};

void MeasureName(Canvas& canvas, const QString& name, qint32 widest, TableMeasure& m)
{
    const QSize extent = canvas.textExtent(PageLayout::FittedName(canvas, name, widest));
    if (extent.width() > m.widest) {
        m.widest = extent.width();
        m.lineHeight = extent.height();
    }
    ++m.lines;
}

} // namespace

QString PageLayout::FittedName(Canvas& canvas, const QString& name, qint32 width)
{
    QString shown = ShownName(name);
    if (width <= 0 || canvas.textExtent(shown).width() <= width)
        return shown;
    if (shown.endsWith(QStringLiteral("...")))
        shown.chop(3);
    // Halving the part kept finds the longest that fits in a few measures.
    qsizetype fits = 0, tooLong = shown.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (canvas.textExtent(shown.left(middle) + QStringLiteral("...")).width() <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return shown.left(fits) + QStringLiteral("...");
}

int PageLayout::StandardScale(double n)
{
    for (int r : {20, 50, 100, 200, 500, 1000})
        if (!(r < n))
            return r;
    return 2000;
}

void PageLayout::LayoutPage(const CTolvenhartDoc& doc, QSize page, const PageTables& tables,
                            Canvas& measure, bool fit, PageRects& rects, WDCParams& stored,
                            WDCParams& working)
{
    const qint32 w = page.width();
    const qint32 h = page.height();
    rects.title = {0, TitleHeight - h, w, -h};
    rects.legend = {w, 0, w, TitleHeight - h};
    LayoutTitleBlock(doc, page, tables, measure, TitleHeight, rects);
    if (rects.legend.bottom - rects.legend.top == -h)
        rects.title.right = rects.legend.left;
    rects.upper = {0, 0, rects.legend.left, rects.title.top};
    // 15 mm on the left and 10 mm above the title strip for the axis labels.
    rects.drawing = {1500, 0, rects.legend.left, rects.title.top + 1000};

    const double minX = doc.GetSectionMinX();
    const double minY = doc.GetSectionMinY();
    double dx = double(doc.GetSectionMaxX()) - minX;
    double dy = double(doc.GetSectionMaxY()) - minY;
    if (!(dx > 0))
        dx = 1;
    if (!(dy > 0))
        dy = 1;
    const double sx = double(rects.drawing.right - rects.drawing.left) / dx / 10.0;
    const double sy = double(rects.drawing.bottom - rects.drawing.top) / dy / -10.0;
    const double tighter = std::min(sx, sy);
    // A page too small for a drawing area has no fitting scale: the smallest
    // standard one stands in for both.
    const int r = tighter > 0 ? StandardScale(1.0 / tighter) : 2000;

    stored = WDCParams{};
    stored.XMin = doc.GetSectionMinX();
    stored.YMin = doc.GetSectionMinY();
    stored.ScaleX = stored.ScaleY = 1.0 / r;
    stored.OffsetX = rects.drawing.left;
    stored.OffsetY = rects.drawing.bottom;
    if (fit) {
        working = stored;
        working.ScaleX = working.ScaleY = tighter > 0 ? tighter : stored.ScaleX;
    }
}

void PageLayout::LayoutTitleBlock(const CTolvenhartDoc& doc, QSize page, const PageTables& tables,
                                  Canvas& measure, qint32 height, PageRects& rects)
{
    const qint32 w = page.width();
    const qint32 h = page.height();
    rects.legend = {w, 0, w, height - h};
    if (tables.blockTable && !doc.m_BlockWalls.empty()) {
        rects.legend.left = w - 8000;
        return;
    }
    if ((tables.gabionTable && !doc.m_GabionWalls.empty()) ||
        (tables.ostrelTable && !doc.m_OstrelWalls.empty())) {
        rects.legend.left = w - 5500;
        return;
    }
    if (tables.resultTable && tables.hasResults) {
        rects.legend.left = w - 3000;
        return;
    }

    // The soil and water table, measured with the default font (4 mm).
    WDC dc(&measure);
    const QSize zero = measure.textExtent(QStringLiteral("0"));
    TableMeasure m{zero.width(), zero.height(), 0};
    // A name takes at most a third of the page's width: the section keeps the rest.
    const qint32 widest = w / 3;
    if (tables.soilTable)
        for (const auto& soil : doc.m_Soils)
            MeasureName(measure, soil->Name, widest, m);
    if (tables.waterTable)
        for (const auto& water : doc.m_WaterLines)
            MeasureName(measure, water->Name, widest, m);
    if (m.lines == 0)
        return;

    CanvasFont heading = dc.m_LogFont;
    heading.height = -500;
    heading.weight = 600;
    heading.pitchAndFamily = 0x12;
    heading.faceName = QStringLiteral("Tahoma");
    const CanvasFont previous = measure.selectFont(heading);
    const QSize headingSize = measure.textExtent(g_Words.word(1));
    measure.selectFont(previous);

    // Columns of the table beside the title strip, or running down beside it
    // when that needs fewer. A page without room for one line keeps one column.
    const qint64 available = qint64(h) - 3LL * headingSize.height();
    const qint64 tall = m.lineHeight * m.lines - 1;
    qint64 columns = 1;
    if (available - height > 0) {
        columns = (available - height + tall) / (available - height);
        if (columns > 1) {
            const qint64 down = (available + tall) / available;
            if (down < columns) {
                columns = down;
                rects.legend.bottom = -h;
            }
        }
    }
    columns = std::clamp<qint64>(columns, 1, 1000);
    rects.tableColumns = int(columns);
    const qint64 width = std::max<qint64>((qint64(m.widest) + 1400) * columns + 400,
                                          qint64(headingSize.width()) + 1000);
    rects.legend.left = qint32(std::max<qint64>(qint64(w) - width, -2147483647LL));
}
