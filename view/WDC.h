#pragma once

#include "platform/Canvas.h"
#include "view/WDCParams.h"

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

#include <utility>
#include <vector>

class OPoint;

// Bits of WDC::m_nLayerMask. The view clears the bits of what is switched off before
// a pass; the drawers only read them.
namespace LayerBit {
inline constexpr int SoilFill = 0x1;       // soil areas are filled
inline constexpr int WaterLayer = 0x2;     // water lines shown
inline constexpr int SoilTable = 0x4;      // soil table shown
inline constexpr int WaterTable = 0x8;     // water table shown
inline constexpr int BlockTable = 0x10;    // block-wall table shown
inline constexpr int SoilTableBand = 0x20; // soil table, second bit; set by the results drawer
inline constexpr int LoadLabels = 0x40;    // surcharges and forces write their names
inline constexpr int GridDots = 0x80;      // grid dots at the axis ticks
inline constexpr int SoilColours = 0x100;  // soil areas in their colour, else the name tiled
inline constexpr int ResultsTable = 0x200; // results table shown
inline constexpr int GabionTable = 0x400;  // gabion-wall table shown
inline constexpr int OstrelTable = 0x800;  // Ostrel-wall table shown
inline constexpr int All = -1;
} // namespace LayerBit

// Bitmaps of the language pack the drawing uses.
namespace BitmapId {
inline constexpr int PorePressureHatch = 182; // hatch over soils with a pore-pressure ratio
} // namespace BitmapId

// Results of WDC::GetClipBox.
namespace ClipBoxResult {
inline constexpr int Error = 0;        // no target
inline constexpr int NullRegion = 1;   // nothing visible
inline constexpr int SimpleRegion = 2; // a box
} // namespace ClipBoxResult

// The world-to-device drawing context of one drawing pass: the mapping from world
// lengths (1e-4 m) to the canvas's logical units (0.01 mm, y up), the default pen and
// font, the pattern image, an optional stored visible box and the layer mask. Built on
// the stack for one pass over a canvas, or without a canvas for the coordinate
// arithmetic alone.
//
// Conversions truncate toward zero. None of them is undefined for any input: a
// product or quotient that is not a number (a NaN scale, 0 / 0) counts as 0, one
// beyond the int32 range (a scale of 0 in a division, a huge scale) saturates, and
// every result is clamped to +-2147483647.
class WDC
{
public:
    // Copies the mapping (the natural-size default without one). With a canvas, selects
    // the default pen (solid, cosmetic, black) and the font of m_LogFont into it and
    // keeps the pen and font it replaced.
    explicit WDC(Canvas* pDC = nullptr, const WDCParams* params = nullptr);
    // Puts the previous pen and font back into the canvas and releases the pattern.
    ~WDC();
    WDC(const WDC&) = delete;
    WDC& operator=(const WDC&) = delete;

    // World to logical: Origin + Offset + trunc((v - Min) * Scale * 10).
    qint32 XToDevice(qint32 x) const;
    qint32 YToDevice(qint32 y) const;
    // Logical to world: Min + trunc((V - Origin - Offset) / Scale * 0.1).
    qint32 XToWorld(qint32 X) const;
    qint32 YToWorld(qint32 Y) const;
    QPoint ToDevice(qint32 x, qint32 y) const;
    QPoint PointToDevice(const OPoint& point) const;
    // n device pixels along x (y) as a world length: the pixels in 0.01 mm by the
    // canvas, then trunc(that / Scale * 0.1). Without a canvas a pixel is 1/96 inch.
    qint32 DeviceDXToWorld(qint32 n) const;
    qint32 DeviceDYToWorld(qint32 n) const;
    // A world size as a logical size: (trunc(cx * ScaleX * 10), trunc(cy * ScaleY * 10)).
    // Logical units are 0.01 mm on every canvas, so no further conversion is needed.
    QSize WorldSizeToDevice(QSize size) const;

    // The visible box every drawer culls against, top > bottom: m_ClipRect when
    // m_bClipRect is set (SimpleRegion), else the canvas's clip box (SimpleRegion, or
    // NullRegion when it is empty). Without a canvas: zeros and Error.
    int GetClipBox(CanvasRect& rect) const;

    // Loads bitmap `id` of the current language pack (BitmapBytes) into the canvas as
    // the pattern m_Bitmap, replacing a pattern loaded before. False, with the old
    // pattern kept, when there is no canvas, no pack, no such image or the canvas
    // cannot read it.
    bool LoadBitmap(int id);
    // The bytes of bitmap `id` of the current language pack: images/bitmap<id>.png, or
    // images/bitmap<id>.svg; empty when neither exists.
    static QByteArray BitmapBytes(int id);
    // Bitmap `id` of the current language pack loaded into the canvas once for the
    // context's life and shared by every drawer of the pass (a wall's cage pattern
    // is the same for every wall); released with the context. 0 when there is no
    // canvas, no such image or the canvas cannot read it, asked once.
    CanvasImageId SharedBitmap(int id);

    // Tiles the world rectangle with text + " " on a grid aligned to multiples of the
    // tile's extent in logical units, so that neighbouring areas join seamlessly; the
    // caller has clipped the canvas to the area. Tiles wholly outside the visible box
    // (GetClipBox) are left out: they would be clipped anyway, and a deep zoom would
    // otherwise ask for millions of them.
    void FillTextPattern(qint32 x1, qint32 x2, qint32 y1, qint32 y2, const QString& text);

    // The font template a context starts with: height -400 (4 mm), weight 400,
    // character set g_CharSet, output precision 3, clipping precision 2, quality 1,
    // pitch and family 0x31, face g_FontFace, everything else 0.
    static CanvasFont DefaultLogFont();

    CanvasImageId m_Bitmap = 0; // pattern image held by the canvas (LoadBitmap), 0 none
    CanvasPen m_Pen;            // default pen: solid, width 0, black
    CanvasFont m_Font;          // default font, made from m_LogFont at construction
    CanvasPen m_OldPen;         // pen of the canvas before the context
    CanvasFont m_OldFont;       // font of the canvas before the context
    // Font template. Drawers that need another size or weight change a field, make
    // their font from it and put the field back at once.
    CanvasFont m_LogFont;
    WDCParams m_Params;
    int m_bClipRect = 0;   // 1: m_ClipRect replaces the canvas's clip box
    CanvasRect m_ClipRect; // stored visible box, logical units
    int m_nLayerMask = LayerBit::All;
    // Storage of the path that drawers fill for each object (drawtools::ClosedFigure),
    // kept for the pass so that a band or a cage costs no allocation.
    CanvasPath m_Figure;
    Canvas* m_pDC = nullptr; // target, not owned; null for arithmetic only

private:
    std::vector<std::pair<int, CanvasImageId>> m_sharedBitmaps; // (bitmap id, image or 0)
};
