#pragma once

#include "model/Units.h"
#include "platform/Canvas.h"

#include <QString>
#include <QtGlobal>

class CTolvenhartDoc;
class OSearch;
class WDC;
struct PageRects;

// The overlays of a view's page, drawn after the section and not clipped by the
// drawing area: the axes, the data table of the legend column, the title strip,
// the coordinate symbol and the caption lines of the analysis. Positions are
// logical units (0.01 mm, y up) of the page rectangles, shifted by the context's
// origin. Texts come from the main word file (g_Words) and the language pack.
// Every drawer puts back the pen, brush, font, alignment and colours it changed.
namespace PageOverlays {

// The most ticks one axis draws, whatever the mapping; a degenerate scale can
// otherwise ask for millions of them.
inline constexpr int kMaxAxisTicks = 1000;
// Ticks per axis remembered for the grid dots.
inline constexpr int kGridTicks = 99;

// Axes along the drawing area with the context's (working) mapping: ticks, labels
// in metres or feet and, with layer bit GridDots, a dot at every tick crossing.
void DrawAxes(WDC& dc, const CTolvenhartDoc& doc, const CanvasRect& drawing);

// The one data table of the legend column that applies: block walls, gabion walls,
// Ostrel walls, or else the results classes or the soil and water table.
void DrawDataTables(WDC& dc, const CTolvenhartDoc& doc, const OSearch& search,
                    const PageRects& rects);

// The title strip: heading words, project, section, site, date, file and the
// document's title.
void DrawTitleBlock(WDC& dc, const CTolvenhartDoc& doc, const CanvasRect& title);

// The coordinate symbol in the drawing area's top-left corner, with the seismic
// indicator.
void DrawCornerSymbol(WDC& dc, const CTolvenhartDoc& doc, const CanvasRect& drawing);

// The caption lines in the drawing area's top-left corner: view name, analysis,
// load combination, results and critical acceleration.
void DrawResultsBox(WDC& dc, const CTolvenhartDoc& doc, const OSearch& search,
                    const CanvasRect& drawing, const QString& viewName);

// Writes text that may hold line breaks ("\n", a "\r" before it dropped) with the
// current font and alignment: the first line at (x, y), line k at
// (xNext, y - k * (ascent + descent / 2)), shifted by the context's origin. The
// background is transparent during the output and opaque afterwards.
void DrawMultilineText(WDC& dc, qint32 x, qint32 y, qint32 xNext, const QString& text);

// The results line of an analysis as the caption shows it (for the tests and the
// caption): the formatted results, or the unformatted words with "%.3f" replaced by
// the not-computed text when no surface has a safety factor below 500.
// Lengths in it (an eccentricity beyond its limit) are in `units`.
QString ResultsLine(const OSearch& search, UnitSystem units = kUnitsSI);

// Cuts title from its end until it fits within `room` (text widths measured on the
// canvas with its current font); a shortened title ends in "..".
QString FitTitle(const Canvas& canvas, const QString& title, qint32 room);

} // namespace PageOverlays
