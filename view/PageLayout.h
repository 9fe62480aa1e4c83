#pragma once

#include "platform/Canvas.h"
#include "view/WDCParams.h"

#include <QSize>

class CTolvenhartDoc;

// The switches of a view that shape its page: which table the right-hand column
// shows, and whether the view's analysis holds results.
struct PageTables
{
    bool soilTable = true;
    bool waterTable = true;
    bool blockTable = false;
    bool gabionTable = false;
    bool ostrelTable = false;
    bool resultTable = false;
    bool hasResults = false;
};

// The rectangles of a printable page, in 0.01 mm with y up, measured from the
// page's top-left corner (the page spans x 0 .. W and y 0 .. -H).
struct PageRects
{
    CanvasRect legend;    // the legend and data-table column at the right edge
    CanvasRect title;     // the title strip at the bottom
    CanvasRect upper;     // the page above the title and left of the legend
    CanvasRect drawing;   // the drawing area
    int tableColumns = 1; // columns the soil and water table needs
};

// The page layout of a project view: a title strip at the bottom, a column on
// the right sized for the table it shows, and the drawing area with room for the
// axis labels; the stored mapping at a standard scale and, when fitting, the
// working mapping that fills the drawing area with the section.
class PageLayout
{
public:
    // Height of the title strip (25 mm).
    static constexpr qint32 TitleHeight = 2500;

    // Lays out a page of `page` (W, H) for `doc`, measuring texts on `measure`
    // with its default font. Sets `rects` and `stored`; with `fit`, `working` too.
    static void LayoutPage(const CTolvenhartDoc& doc, QSize page, const PageTables& tables,
                           Canvas& measure, bool fit, PageRects& rects, WDCParams& stored,
                           WDCParams& working);
    // Places the legend column for a title strip `height` high.
    static void LayoutTitleBlock(const CTolvenhartDoc& doc, QSize page, const PageTables& tables,
                                 Canvas& measure, qint32 height, PageRects& rects);
    // The denominator of the standard scale for a section that needs 1:n: the
    // first of 20, 50, 100, 200, 500, 1000 not below n, else 2000.
    static int StandardScale(double n);
    // A name of the project as the page shows it: as a message shows it (at
    // most kShownNameLength characters, control characters escaped), and cut
    // further, ending in "...", until it is no wider than `width` on `canvas`
    // in its current font (0.01 mm; no further cut when `width` is not above 0).
    static QString FittedName(Canvas& canvas, const QString& name, qint32 width);
};
