#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

#include <span>
#include <vector>

// The surface every drawing of the section is made on: screen, printer, PDF, PNG,
// metafile or, in the tests, a recording. Coordinates are logical units of 0.01 mm
// with y growing upward; the back end maps them onto its device. Colours are RGB
// values with red in the low byte (ModelRgb). Objects are plain values: selecting
// one hands back the one it replaces, so the caller can put it back.

// A rectangle as four edges, kept as given (not normalised). In the y-up mapping a
// visible box has top > bottom.
struct CanvasRect
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;

    bool operator==(const CanvasRect&) const = default;
};

enum class PenStyle
{
    Solid,
    Dash,
    Null // draws nothing
};

enum class PenCap
{
    Round,
    Square,
    Flat
};

enum class PenJoin
{
    Round,
    Bevel,
    Miter
};

// A pen. Width in logical units; width 0 is a cosmetic pen: one device pixel wide
// whatever the mapping and the zoom.
struct CanvasPen
{
    PenStyle style = PenStyle::Solid;
    qint32 width = 0;
    qint32 colour = 0;
    PenCap cap = PenCap::Round;
    PenJoin join = PenJoin::Round;

    bool operator==(const CanvasPen&) const = default;
};

enum class BrushStyle
{
    Null, // fills nothing
    Solid,
    Hatched,
    Pattern // tiles an image of the canvas (Canvas::loadImage)
};

enum class HatchStyle
{
    Horizontal,
    Vertical,
    ForwardDiagonal,  // "\"
    BackwardDiagonal, // "/"
    Cross,
    DiagonalCross
};

// Integer image handle of a canvas; 0 is no image.
using CanvasImageId = int;

// A brush. Hatch lines and pattern pixels keep a fixed size on the device (1/96 inch
// per pattern pixel) whatever the mapping, and are aligned to logical (0, 0); the gaps
// between hatch lines stay transparent.
struct CanvasBrush
{
    BrushStyle style = BrushStyle::Solid;
    qint32 colour = 0xFFFFFF;                  // Solid and Hatched
    HatchStyle hatch = HatchStyle::Horizontal; // Hatched
    CanvasImageId pattern = 0;                 // Pattern

    static CanvasBrush null() { return {BrushStyle::Null, 0, HatchStyle::Horizontal, 0}; }
    static CanvasBrush solid(qint32 rgb)
    {
        return {BrushStyle::Solid, rgb, HatchStyle::Horizontal, 0};
    }
    static CanvasBrush hatched(HatchStyle h, qint32 rgb)
    {
        return {BrushStyle::Hatched, rgb, h, 0};
    }
    static CanvasBrush fromPattern(CanvasImageId id)
    {
        return {BrushStyle::Pattern, 0, HatchStyle::Horizontal, id};
    }

    bool operator==(const CanvasBrush&) const = default;
};

// A font. height < 0: character height (em) in logical units; > 0: cell height
// (ascent + descent); 0: the back end's default (12 pt). width 0 keeps the face's
// proportions, else the average character width. escapement: angle of the text line
// in tenths of a degree, counter-clockwise. weight 1 ... 1000 (400 normal, 700 bold;
// 0 normal). pitchAndFamily: low nibble pitch (1 fixed, 2 variable), high nibble
// family (1 serif, 2 sans, 3 monospace, 4 script, 5 decorative); it picks a fallback
// only when no face is named. orientation, charSet and the precision and quality
// fields are carried for the metafile writer; the screen back end ignores them.
struct CanvasFont
{
    qint32 height = 0;
    qint32 width = 0;
    qint32 escapement = 0;
    qint32 orientation = 0;
    qint32 weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 charSet = 0;
    quint8 outPrecision = 0;
    quint8 clipPrecision = 0;
    quint8 quality = 0;
    quint8 pitchAndFamily = 0;
    QString faceName;

    bool operator==(const CanvasFont&) const = default;
};

// Metrics of the selected font in logical units. internalLeading = height - em.
struct CanvasTextMetrics
{
    qint32 height = 0;
    qint32 ascent = 0;
    qint32 descent = 0;
    qint32 internalLeading = 0;

    bool operator==(const CanvasTextMetrics&) const = default;
};

// Alignment flags of Canvas::textOut: one horizontal and one vertical flag ored.
// The point given is the left, centre or right end of the text at its top, baseline
// or bottom.
namespace TextAlign {
inline constexpr int Left = 0;
inline constexpr int Right = 2;
inline constexpr int Center = 6;
inline constexpr int HorizontalMask = 6;
inline constexpr int Top = 0;
inline constexpr int Bottom = 8;
inline constexpr int Baseline = 24;
inline constexpr int VerticalMask = 24;
} // namespace TextAlign

// How a pixel of what is drawn (S) meets the pixel already there (D). Raster targets
// (screen, images) do them exactly. Vector targets (printer, PDF, SVG) cannot read D:
// they draw what the operation gives over white paper, and leave out the source
// pixels that would not change D.
enum class RasterOp
{
    CopyPen, // S
    Not,     // not D; vector: the shape in black
    XorPen,  // S xor D; vector: not S, black parts of S left out
    MaskPen  // S and D; vector: S, white parts of S left out
};

enum class ClipMode
{
    Intersect, // the new clip is the old one cut by the shape
    Replace    // the shape replaces the old clip
};

enum class BackgroundMode
{
    Transparent, // text is drawn over what is there
    Opaque       // the text cell is filled with the background colour first
};

// A path of straight figures, built by the drawing code and then filled or used as
// a clip. Filling uses the odd-even rule and closes open figures.
struct CanvasPath
{
    struct Figure
    {
        std::vector<QPoint> points;
        bool closed = false;
    };
    std::vector<Figure> figures;

    void moveTo(QPoint p) { figures.push_back({{p}, false}); }
    // Starts a figure at p when none is open.
    void lineTo(QPoint p)
    {
        if (figures.empty() || figures.back().closed)
            moveTo(p);
        else
            figures.back().points.push_back(p);
    }
    void closeFigure()
    {
        if (!figures.empty())
            figures.back().closed = true;
    }
    bool isEmpty() const { return figures.empty(); }
};

class Canvas
{
public:
    virtual ~Canvas() = default;

    // State. A fresh canvas has a solid cosmetic black pen, a solid white brush, the
    // default font, alignment Left|Top, black text on an opaque white background,
    // CopyPen, no clip and the current position at (0, 0).
    virtual void save() = 0;    // pushes every state below, the clip and the position
    virtual void restore() = 0; // pops the last save(); nothing when none is left
    virtual CanvasPen selectPen(const CanvasPen& pen) = 0;             // returns the previous pen
    virtual CanvasBrush selectBrush(const CanvasBrush& brush) = 0;     // returns the previous brush
    virtual CanvasFont selectFont(const CanvasFont& font) = 0;         // returns the previous font
    virtual RasterOp setRasterOp(RasterOp op) = 0;                     // returns the previous one
    virtual int setTextAlign(int align) = 0;                           // TextAlign flags; previous
    virtual qint32 setTextColour(qint32 rgb) = 0;                      // returns the previous one
    virtual qint32 setBackgroundColour(qint32 rgb) = 0;                // returns the previous one
    virtual BackgroundMode setBackgroundMode(BackgroundMode mode) = 0; // previous mode

    // Lines and shapes, stroked with the pen and filled with the brush.
    virtual void moveTo(QPoint p) = 0;                         // sets the current position
    virtual void lineTo(QPoint p) = 0;                         // line from it to p, then moves
    virtual QPoint currentPosition() const = 0;                // where moveTo/lineTo left it
    // moveTo the first point, then lineTo each next one: every piece a line of its own
    // (its own ends, no joins, unlike polyline). A canvas may draw them in one go.
    virtual void lineThrough(std::span<const QPoint> points)
    {
        if (points.empty())
            return;
        moveTo(points.front());
        for (QPoint p : points.subspan(1))
            lineTo(p);
    }
    virtual void polyline(std::span<const QPoint> points) = 0; // open line, position unchanged
    virtual void polygon(std::span<const QPoint> points) = 0;  // closed, filled odd-even
    virtual void rectangle(const CanvasRect& r) = 0;           // outline and fill
    virtual void ellipse(const CanvasRect& r) = 0;             // inscribed in r
    virtual void fillRect(const CanvasRect& r, const CanvasBrush& brush) = 0; // no outline
    virtual void setPixel(QPoint p, qint32 rgb) = 0; // the one device pixel at p, no raster op

    // Paths and clip.
    virtual void fillPath(const CanvasPath& path) = 0;                  // with the brush
    virtual void clipToPath(const CanvasPath& path, ClipMode mode) = 0; // odd-even inside
    virtual void clipToRect(const CanvasRect& r, ClipMode mode) = 0;
    virtual void resetClip() = 0; // the whole device again
    // Bounding box of the visible part of the device (clip and device bounds), top > bottom.
    virtual CanvasRect clipBox() const = 0;

    // Text with the font, the alignment, the text colour and the background mode.
    virtual void textOut(QPoint p, const QString& text) = 0;
    virtual QSize textExtent(const QString& text) const = 0; // advance width, cell height
    virtual CanvasTextMetrics textMetrics() const = 0;

    // Images (PNG or SVG bytes), held by the canvas until released or destroyed.
    virtual CanvasImageId loadImage(const QByteArray& bytes) = 0; // 0 when unreadable
    virtual void releaseImage(CanvasImageId id) = 0;              // unknown ids are ignored
    virtual void drawImage(const CanvasRect& target, CanvasImageId id) = 0; // upright, stretched

    // The device.
    // A size in device pixels as logical units (0.01 mm at the current zoom), signs kept,
    // rounded to the nearest unit.
    virtual QSize deviceToLogical(QSize devicePixels) const = 0;
    virtual bool isPrinting() const = 0; // the device is a printer
    // The drawing goes onto paper, or into a file that other programs print or
    // show over white: it has no pixels of a screen under it to invert.
    virtual bool isPaper() const { return isPrinting(); }
};
