#pragma once

class CTolvenhartView;
struct ReportPicture;

// The drawing of a view for a report: its whole page as an enhanced metafile
// (the vector picture the report prints) and, for the screen, as a PNG of
// about 150 dots per inch, both drawn as on the screen, unzoomed. False when
// the page cannot be drawn (an empty or absurd page size).
bool RenderViewPicture(const CTolvenhartView& view, ReportPicture& picture);
