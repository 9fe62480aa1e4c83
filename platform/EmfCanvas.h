#pragma once

#include "platform/Canvas.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

// The reference device of a metafile: its size in pixels and in millimetres. The
// header carries both; players use them to turn the frame into device pixels.
struct EmfDevice
{
    QSize pixels{794, 1123}; // A4 at 96 dpi
    QSize millimetres{210, 297};
};

// A canvas that writes an enhanced metafile (EMF) into memory.
//
// Mapping: the file selects the 0.01 mm mapping mode (MM_HIMETRIC), whose logical
// units are 0.01 mm with y growing upward, exactly the canvas's own logical space,
// so every coordinate is written unchanged. Logical (x, y) lands at (x, -y) 0.01 mm
// from the reference device's origin, which is the orientation of the frame.
//
// The frame is given as the header stores it: 0.01 mm, y growing downward (a page
// of W x H drawn from logical (0, 0) to (W, -H) has the frame (0, 0, W, H)). The
// header bounds are the frame in reference-device pixels.
//
// Without a font engine or an image decoder in the engine, three things are
// estimated or substituted:
// - Text is measured from the font height: the em is -height (or 0.83 of a positive
//   cell height), the cell 1.2 em, the ascent 0.8 of the cell, and each character is
//   the font's width or else the room it takes in a broad sans face or in a
//   monospaced one, whichever is wider (an eighth more in bold): the player may
//   draw with either in place of the face named. Text records carry no spacing
//   array, so the player spaces the characters with its own face.
// - Images are decoded by a decoder the user interface gives (setImageDecoder);
//   drawImage then writes a stretched device-independent bitmap. Without a
//   decoder loadImage accepts PNG and SVG bytes by their signature and drawImage
//   writes nothing.
// - A path filled with a pattern brush (fillPath) is written as the pattern tiled
//   into one bitmap over the visible part of the path, clipped to the path and
//   alpha-blended, with the raster operation's vector substitute (RasterOp) in
//   its pixels: players fill shapes with bitmap pattern brushes unreliably
//   (LibreOffice leaves them out), while clip paths and blended bitmaps are
//   drawn everywhere. Other shapes, and every shape when the pattern was not
//   decoded, get a grey diagonal-cross hatch instead.
// - setPixel writes the pixel record at the logical point; it is one pixel of the
//   device the file is played on.
//
// Raster operations are written as the file's binary raster operation and done by
// the player, so no vector substitute is needed here.
//
// Selected objects live in the file's object table; an object is deleted (and its
// index reused) once neither the current state nor a saved state refers to it.
// A decoded image: rows from the top, pixels as 0xAARRGGBB.
struct EmfImage
{
    int width = 0;
    int height = 0;
    std::vector<quint32> argb;
};

// Decodes PNG or SVG bytes; nothing when they are not a picture.
using EmfImageDecoder = std::function<std::optional<EmfImage>(const QByteArray&)>;

class EmfCanvas : public Canvas
{
public:
    // description: the text of the header (the "application\0title" pair of the
    // format is built from it as one string); empty writes none.
    explicit EmfCanvas(const CanvasRect& frame, const QString& description = QString(),
                       const EmfDevice& device = EmfDevice());

    // Ends the file (EOF record, header counts) and returns it. Drawing after finish()
    // is ignored; calling it again returns the same bytes.
    QByteArray finish();
    // Images loaded from now on are decoded by `decoder` and written as bitmaps.
    void setImageDecoder(EmfImageDecoder decoder) { m_decoder = std::move(decoder); }
    // finish() written to path through a temporary file; on failure the old file stays.
    Result<void> save(const QString& path);

    void save() override;
    void restore() override;
    CanvasPen selectPen(const CanvasPen& pen) override;
    CanvasBrush selectBrush(const CanvasBrush& brush) override;
    CanvasFont selectFont(const CanvasFont& font) override;
    RasterOp setRasterOp(RasterOp op) override;
    int setTextAlign(int align) override;
    qint32 setTextColour(qint32 rgb) override;
    qint32 setBackgroundColour(qint32 rgb) override;
    BackgroundMode setBackgroundMode(BackgroundMode mode) override;

    void moveTo(QPoint p) override;
    void lineTo(QPoint p) override;
    QPoint currentPosition() const override { return m_state.position; }
    void polyline(std::span<const QPoint> points) override;
    void polygon(std::span<const QPoint> points) override;
    void rectangle(const CanvasRect& r) override;
    void ellipse(const CanvasRect& r) override;
    void fillRect(const CanvasRect& r, const CanvasBrush& brush) override;
    void setPixel(QPoint p, qint32 rgb) override;

    void fillPath(const CanvasPath& path) override;
    void clipToPath(const CanvasPath& path, ClipMode mode) override;
    void clipToRect(const CanvasRect& r, ClipMode mode) override;
    void resetClip() override;
    CanvasRect clipBox() const override { return m_state.clipBox; }

    void textOut(QPoint p, const QString& text) override;
    QSize textExtent(const QString& text) const override;
    CanvasTextMetrics textMetrics() const override;

    CanvasImageId loadImage(const QByteArray& bytes) override;
    void releaseImage(CanvasImageId id) override;
    void drawImage(const CanvasRect& target, CanvasImageId id) override;

    QSize deviceToLogical(QSize devicePixels) const override;
    bool isPrinting() const override { return false; }
    // Players draw an inverting pen with its own colour, or not at all.
    bool isPaper() const override { return true; }

private:
    struct State
    {
        CanvasPen pen;
        CanvasBrush brush;
        CanvasFont font;
        quint32 penHandle = 0;
        quint32 brushHandle = 0;
        quint32 fontHandle = 0;
        RasterOp rop = RasterOp::CopyPen;
        int align = TextAlign::Left | TextAlign::Top;
        qint32 textColour = 0;
        qint32 backgroundColour = 0xFFFFFF;
        BackgroundMode backgroundMode = BackgroundMode::Opaque;
        QPoint position;
        CanvasRect clipBox;
    };

    class Record;
    void append(const Record& record);
    void writeHeader(const QString& description);

    quint32 createPen(const CanvasPen& pen);
    quint32 createBrush(const CanvasBrush& brush);
    quint32 createFont(const CanvasFont& font);
    quint32 allocateHandle();
    void select(quint32 handle);
    void retain(quint32 handle);
    void release(quint32 handle);
    void retainState();
    void releaseState();

    void writePoly(quint32 type32, quint32 type16, std::span<const QPoint> points);
    void writeRectRecord(quint32 type, const CanvasRect& r);
    void writePath(const CanvasPath& path);
    // The path filled with the selected pattern brush as a tiled bitmap; false
    // when the pattern was not decoded.
    bool fillWithPattern(const CanvasPath& path);
    void resetClipRecord();
    CanvasRect frameInLogical() const;

    QByteArray m_data;
    quint32 m_records = 0;
    bool m_finished = false;
    CanvasRect m_frame;
    EmfDevice m_device;
    State m_state;
    std::vector<State> m_saved;
    std::map<quint32, int> m_refs; // object index -> number of states that select it
    std::set<quint32> m_freeHandles;
    quint32 m_nextHandle = 1; // 0 is the metafile itself
    // Loaded images; a decoded one carries its bitmap.
    std::map<CanvasImageId, std::optional<EmfImage>> m_images;
    EmfImageDecoder m_decoder;
    CanvasImageId m_nextImage = 1;
};
