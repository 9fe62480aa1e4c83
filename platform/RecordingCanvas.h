#pragma once

#include "platform/Canvas.h"

#include <QStringList>

#include <vector>

// A canvas that draws nothing and writes every call as one short line of text, for
// the engine tests of the drawing code. Numbers are written in the C locale, colours
// as "#rrggbb", points as "x y", rectangles as "left top right bottom", paths as
// "M x y L x y ... Z". Examples: "pen solid 24 #000000 square miter",
// "textout 100 -200 \"Clay \"", "cliprect intersect 0 0 100 -100".
//
// Queries answer from settings instead of a device: clipBox() gives the box set by
// setClipBox (clip calls are recorded but do not change it), text is measured with
// a fixed cell per character, deviceToLogical uses a settable resolution.
class RecordingCanvas : public Canvas
{
public:
    RecordingCanvas();

    const QStringList& lines() const { return m_lines; }
    void clearLines() { m_lines.clear(); }

    // Default: +-1e9 on every side, so that nothing is culled.
    void setClipBox(const CanvasRect& box) { m_clipBox = box; }
    // Every character is charWidth wide; the text is metrics.height tall.
    // Default: 200 wide, height 400, ascent 320, descent 80, internal leading 0.
    void setTextMetrics(qint32 charWidth, const CanvasTextMetrics& metrics);
    // Pixels per inch of deviceToLogical; default 96 on both axes.
    void setResolution(int dpiX, int dpiY);
    void setPrinting(bool printing) { m_printing = printing; }

    const CanvasPen& pen() const { return m_state.pen; }
    const CanvasBrush& brush() const { return m_state.brush; }
    const CanvasFont& font() const { return m_state.font; }
    RasterOp rasterOp() const { return m_state.rop; }
    int saveDepth() const { return int(m_saved.size()); }
    // Images loaded and not yet released.
    int imageCount() const { return int(m_images.size()); }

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
    CanvasRect clipBox() const override { return m_clipBox; }

    void textOut(QPoint p, const QString& text) override;
    QSize textExtent(const QString& text) const override;
    CanvasTextMetrics textMetrics() const override { return m_metrics; }

    CanvasImageId loadImage(const QByteArray& bytes) override;
    void releaseImage(CanvasImageId id) override;
    void drawImage(const CanvasRect& target, CanvasImageId id) override;

    QSize deviceToLogical(QSize devicePixels) const override;
    bool isPrinting() const override { return m_printing; }

    // The text forms used in the lines, for tests that build expected lines.
    static QString describe(const CanvasPen& pen);
    static QString describe(const CanvasBrush& brush);
    static QString describe(const CanvasFont& font);

private:
    struct State
    {
        CanvasPen pen;
        CanvasBrush brush;
        CanvasFont font;
        RasterOp rop = RasterOp::CopyPen;
        int align = TextAlign::Left | TextAlign::Top;
        qint32 textColour = 0;
        qint32 backgroundColour = 0xFFFFFF;
        BackgroundMode backgroundMode = BackgroundMode::Opaque;
        QPoint position;
    };

    void record(const QString& line) { m_lines.append(line); }

    QStringList m_lines;
    State m_state;
    std::vector<State> m_saved;
    CanvasRect m_clipBox;
    qint32 m_charWidth = 200;
    CanvasTextMetrics m_metrics;
    int m_dpiX = 96;
    int m_dpiY = 96;
    bool m_printing = false;
    std::vector<CanvasImageId> m_images;
    CanvasImageId m_nextImage = 1;
};
