#pragma once

#include "model/OSearch.h"
#include "view/WDCParams.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class Archive;
class CTolvenhartDoc;
class TagReader;
class TagWriter;

// Where a view's frame window lies, as the view record stores it: the 44-byte
// placement block (length, flags, show command, minimised and maximised
// positions, normal rectangle). Restored as far as the window system allows.
struct ViewPlacement
{
    qint32 Length = 44;
    qint32 Flags = 0;
    qint32 ShowCommand = 1;
    QPoint MinPosition{-1, -1};
    QPoint MaxPosition{-1, -1};
    QRect Normal; // left, top, right, bottom in the frame's parent, pixels
};

// Everything a project view keeps besides its window: page, zoom, drawing scale,
// layer switches, the data table shown beside the drawing, and its analysis.
// Lengths of the page are in 0.01 mm. The view record of the project file and
// of the project text is written and read from here, so that the document can
// store and restore views without a window.
class ViewState
{
public:
    ViewState();

    // The view record of the project file (schema 5): both directions, by the
    // archive's mode. Throws ArchiveError on a damaged record.
    void Serialize(Archive& ar);
    // The view record of the project text; ReadText returns false on a record
    // that is not a view record or is damaged. With a document, a wall the record
    // names must be one of its walls (the analysis is linked to it); without one,
    // only the names are taken.
    void WriteText(TagWriter& out) const;
    bool ReadText(TagReader& in);
    bool ReadText(TagReader& in, const CTolvenhartDoc* doc);

    QString m_strViewName;
    QSize m_PageSize{24000, 15000};
    QSize m_ZoomedPageSize{24000, 15000};
    qint32 m_nZoom = 100;
    QSize m_PaperSize{15000, 24000}; // height, width as the record stores them
    qint32 m_nOrientation = 2;
    qint32 m_nPaperCode = 0;
    // Left, top, right, bottom held in x1, y1, x2, y2: none at first.
    QRect m_Margins{QPoint(0, 0), QPoint(0, 0)};
    QRect m_rcLegend; // page rectangles, x1 y1 x2 y2 = left top right bottom
    QRect m_rcUpper;
    QRect m_rcDrawing;
    QRect m_rcTitle;
    WDCParams m_StoredParams;
    WDCParams m_WorkParams;
    qint32 m_nTableColumns = 1;
    QPoint m_LastOrigin{0, 0};
    bool m_bSoilFill = true;
    bool m_bWater = true;
    bool m_bSoilTable = true;
    bool m_bWaterTable = true;
    bool m_bBlockTable = false;
    bool m_bResultTable = false;
    bool m_bLoads = true;
    bool m_bGrid = false;
    bool m_bGabionTable = false;
    bool m_bOstrelTable = false;
    std::unique_ptr<OSearch> m_Search;
    bool m_bLayoutLoaded = false;
    QPoint m_ScrollPos{0, 0};
    bool m_bPresetParams = false;
    ViewPlacement m_Placement;
};
