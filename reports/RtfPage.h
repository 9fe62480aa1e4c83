#pragma once

// The page a rich-text document is laid out for, in twips (1/1440 inch): the
// paper and its four margins. A page without a paper size is no page at all.
struct RtfPage
{
    int paperWidth = 0, paperHeight = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool landscape = false;

    bool isValid() const { return paperWidth > 0 && paperHeight > 0; }
    // The width the text runs in; 0 when the margins leave none.
    int textWidth() const { return paperWidth - left - right > 0 ? paperWidth - left - right : 0; }
    int textHeight() const { return paperHeight - top - bottom > 0 ? paperHeight - top - bottom : 0; }

    bool operator==(const RtfPage&) const = default;
};
