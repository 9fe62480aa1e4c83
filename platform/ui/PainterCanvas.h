#pragma once

#include "platform/Canvas.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QSvgRenderer;

// The canvas over a QPainter: screen widgets, images, printers, PDF and SVG files.
// Logical units are 0.01 mm with y up, from the device's logical resolution: logical
// (0, 0) lies at the painter's origin and x, y = (1000, -1000) 10 mm right of and below
// it. Whatever transform the painter already has (a scroll offset) stays under the
// mapping. A zoom factor other than 1 draws every logical unit that much larger;
// cosmetic pens, hatches and patterns keep their device size.
//
// Raster operations are exact on the raster engine (widgets, QImage); on every other
// engine they become the substitutes documented with RasterOp.
//
// The painter's state is saved at construction and restored at destruction; the
// painter must outlive the canvas. While the canvas lives, everything is drawn
// through it: it keeps the clip box and the Qt pens and brushes it made.
class PainterCanvas : public Canvas
{
public:
    explicit PainterCanvas(QPainter& painter, double zoom = 1.0);
    ~PainterCanvas() override;
    PainterCanvas(const PainterCanvas&) = delete;
    PainterCanvas& operator=(const PainterCanvas&) = delete;

    // The logical-to-device part of the mapping (without the painter's own transform).
    const QTransform& mapping() const { return m_mapping; }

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
    void lineThrough(std::span<const QPoint> points) override;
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
    CanvasRect clipBox() const override;

    void textOut(QPoint p, const QString& text) override;
    QSize textExtent(const QString& text) const override;
    CanvasTextMetrics textMetrics() const override;

    CanvasImageId loadImage(const QByteArray& bytes) override;
    void releaseImage(CanvasImageId id) override;
    void drawImage(const CanvasRect& target, CanvasImageId id) override;

    QSize deviceToLogical(QSize devicePixels) const override;
    bool isPrinting() const override;

private:
    struct State
    {
        CanvasPen pen;
        CanvasBrush brush;
        CanvasFont font;
        QFont qfont;
        RasterOp rop = RasterOp::CopyPen;
        int align = TextAlign::Left | TextAlign::Top;
        qint32 textColour = 0;
        qint32 backgroundColour = 0xFFFFFF;
        BackgroundMode backgroundMode = BackgroundMode::Opaque;
        QPoint position;
    };
    struct Image
    {
        QImage image;                      // raster form, also of an SVG (for patterns)
        std::shared_ptr<QSvgRenderer> svg; // vector form of an SVG, for drawImage
    };
    // A Qt pen or brush made for a canvas pen or brush under a raster operation.
    // Drawers select the same few pens and brushes thousands of times a pass; the
    // painter takes an unchanged pen or brush without any work.
    template <typename Key, typename Value>
    struct Made
    {
        Key key;
        RasterOp rop;
        Value value;
    };

    bool exactRasterOps() const;
    // The colour as drawn under the current raster operation; nothing when the
    // substitute leaves it out.
    std::optional<QColor> drawnColour(qint32 rgb) const;
    const QPen& qtPen() const;
    const QBrush& qtBrush(const CanvasBrush& brush) const;
    template <typename Key, typename Value, typename Make>
    static const Value& kept(std::vector<Made<Key, Value>>& made, const Key& key, RasterOp rop,
                             Make make);
    QPen makeQtPen() const;
    QBrush makeQtBrush(const CanvasBrush& brush) const;
    // The painter's clip changed: the clip box is to be worked out again.
    void clipChanged() { m_clipBoxKnown = false; }
    // The path as a Qt path, in storage kept from one call to the next.
    const QPainterPath& qtPath(const CanvasPath& path);
    void prepare(bool withPen, bool withBrush, const CanvasBrush& brush);
    QFont makeFont(const CanvasFont& font) const;
    // The advance width of the text in the selected font, logical units.
    double advance(const QString& text) const;

    QPainter& m_painter;
    double m_zoom;
    double m_dpiX;
    double m_dpiY;
    QTransform m_base;    // the painter's transform at construction
    QTransform m_mapping; // logical -> the painter's coordinates
    bool m_antialiasing;
    bool m_exact; // the painter draws on the raster engine
    State m_state;
    std::vector<State> m_saved;
    std::map<CanvasImageId, Image> m_images;
    CanvasImageId m_nextImage = 1;
    mutable std::vector<Made<CanvasPen, QPen>> m_pens;
    mutable std::vector<Made<CanvasBrush, QBrush>> m_brushes;
    mutable bool m_clipBoxKnown = false;
    mutable CanvasRect m_clipBox;
    QPainterPath m_path;
    struct Advance
    {
        CanvasFont font;
        QString text;
        double width;
    };
    mutable std::vector<Advance> m_advances; // widths measured by this canvas
    std::vector<QLineF> m_lines;             // of lineThrough, kept from one call to the next
    QPainterPath m_figurePath;               // of the last fill that was one closed figure
};
