#pragma once

class CTolvenhartView;
struct ReportPicture;

// The drawing of a view for a report: its whole page drawn as on the screen,
// unzoomed, as a PNG of about 150 dots per inch. False when the page cannot be
// drawn (an empty or absurd page size).
bool RenderViewPicture(const CTolvenhartView& view, ReportPicture& picture);
