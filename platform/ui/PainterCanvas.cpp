#include "platform/ui/PainterCanvas.h"

#include "platform/ui/QtImageDecoder.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

QColor toQColor(qint32 rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

qint32 saturated(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<qint32>(std::clamp(v, -2147483647.0, 2147483647.0));
}

QRectF toQRect(const CanvasRect& r)
{
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized();
}

QPolygonF toPolygon(std::span<const QPoint> points)
{
    QPolygonF polygon;
    polygon.reserve(qsizetype(points.size()));
    for (QPoint p : points)
        polygon.append(QPointF(p));
    return polygon;
}

void toQPath(const CanvasPath& path, QPainterPath& out)
{
    out.setFillRule(Qt::OddEvenFill);
    for (const CanvasPath::Figure& figure : path.figures) {
        if (figure.points.empty())
            continue;
        out.moveTo(QPointF(figure.points.front()));
        for (size_t i = 1; i < figure.points.size(); ++i)
            out.lineTo(QPointF(figure.points[i]));
        if (figure.closed)
            out.closeSubpath();
    }
}

// Whether every corner of the path shares its abscissa or every corner its
// ordinate with the first corner.
bool Flat(const CanvasPath& path)
{
    const QPoint* first = nullptr;
    bool sameX = true;
    bool sameY = true;
    for (const CanvasPath::Figure& figure : path.figures)
        for (const QPoint& p : figure.points) {
            if (!first)
                first = &p;
            sameX = sameX && p.x() == first->x();
            sameY = sameY && p.y() == first->y();
        }
    return sameX || sameY;
}

// Calls `element` with the point of every element of the Qt path of a closed
// figure, as QPainterPath makes them: a move to the first corner, a line to each
// corner that differs from the one before, a line back to the first corner
// unless the last one is there.
template <typename Element>
void ForEachElement(const CanvasPath::Figure& figure, Element element)
{
    QPoint last = figure.points.front();
    element(last);
    for (QPoint p : figure.points)
        if (p != last)
            element(last = p);
    if (last != figure.points.front())
        element(figure.points.front());
}

// The elements of the Qt path of a path that is one closed figure; 0 for any
// other path, and for a figure of fewer than five elements (which Qt may mark
// convex as it builds it).
int ClosedFigureElements(const CanvasPath& path)
{
    if (path.figures.size() != 1)
        return 0;
    const CanvasPath::Figure& figure = path.figures.front();
    if (!figure.closed || figure.points.empty())
        return 0;
    int elements = 0;
    ForEachElement(figure, [&elements](QPoint) { ++elements; });
    return elements >= 5 ? elements : 0;
}

QPainterPath toQPath(const CanvasPath& path)
{
    QPainterPath out;
    toQPath(path, out);
    return out;
}

// Kept pens and brushes of a canvas: a pass uses a handful.
constexpr size_t kMadeLimit = 16;

// Widths of texts kept by a canvas: a page writes a few dozen.
constexpr size_t kAdvanceLimit = 64;

Qt::ClipOperation toQClip(ClipMode mode)
{
    return mode == ClipMode::Intersect ? Qt::IntersectClip : Qt::ReplaceClip;
}

QPainter::CompositionMode compositionOf(RasterOp op)
{
    switch (op) {
    case RasterOp::Not:
        return QPainter::RasterOp_NotDestination;
    case RasterOp::XorPen:
        return QPainter::RasterOp_SourceXorDestination;
    case RasterOp::MaskPen:
        return QPainter::RasterOp_SourceAndDestination;
    case RasterOp::CopyPen:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

Qt::BrushStyle toQHatch(HatchStyle hatch)
{
    switch (hatch) {
    case HatchStyle::Horizontal:
        return Qt::HorPattern;
    case HatchStyle::Vertical:
        return Qt::VerPattern;
    case HatchStyle::ForwardDiagonal:
        return Qt::FDiagPattern;
    case HatchStyle::BackwardDiagonal:
        return Qt::BDiagPattern;
    case HatchStyle::Cross:
        return Qt::CrossPattern;
    case HatchStyle::DiagonalCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::HorPattern;
}

// The image over a uniform background, opaque.
QImage flattened(const QImage& image, QColor background)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

// A pattern as it is drawn under `op`: exactly on the raster engine (transparent parts
// made neutral for the operation), else as the substitute of RasterOp.
QImage patternFor(const QImage& image, RasterOp op, bool exact)
{
    switch (op) {
    case RasterOp::CopyPen:
        return image;
    case RasterOp::Not:
        if (exact)
            return image;
        return flattened(image, Qt::black);
    case RasterOp::XorPen:
    case RasterOp::MaskPen: {
        const bool xorOp = op == RasterOp::XorPen;
        QImage out = flattened(image, xorOp ? Qt::black : Qt::white);
        if (exact)
            return out;
        out = out.convertToFormat(QImage::Format_ARGB32);
        const QRgb neutral = xorOp ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                const QRgb c = line[x] | 0xFF000000u;
                if (c == neutral)
                    line[x] = 0;
                else if (xorOp)
                    line[x] = c ^ 0x00FFFFFFu;
            }
        }
        return out;
    }
    }
    return image;
}

} // namespace

PainterCanvas::PainterCanvas(QPainter& painter, double zoom)
    : m_painter(painter), m_zoom(std::isfinite(zoom) && zoom > 0 ? zoom : 1.0)
{
    m_painter.save();
    const QPaintDevice* device = m_painter.device();
    m_dpiX = device && device->logicalDpiX() > 0 ? device->logicalDpiX() : 96.0;
    m_dpiY = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
    m_base = m_painter.worldTransform();
    m_mapping = QTransform::fromScale(m_dpiX / 2540.0 * m_zoom, -m_dpiY / 2540.0 * m_zoom);
    m_painter.setWorldTransform(m_mapping * m_base);
    m_painter.setBackgroundMode(Qt::TransparentMode); // text backgrounds are filled here
    m_painter.setRenderHint(QPainter::NonCosmeticBrushPatterns, true);
    m_antialiasing = m_painter.testRenderHint(QPainter::Antialiasing);
    const QPaintEngine* engine = m_painter.paintEngine();
    m_exact = engine && engine->type() == QPaintEngine::Raster;
    m_state.qfont = makeFont(m_state.font);
}

PainterCanvas::~PainterCanvas()
{
    for (size_t i = 0; i < m_saved.size(); ++i)
        m_painter.restore();
    m_painter.restore();
}

void PainterCanvas::save()
{
    m_saved.push_back(m_state);
    m_painter.save();
}

void PainterCanvas::restore()
{
    if (m_saved.empty())
        return;
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
    m_painter.restore();
    clipChanged();
}

CanvasPen PainterCanvas::selectPen(const CanvasPen& pen)
{
    return std::exchange(m_state.pen, pen);
}

CanvasBrush PainterCanvas::selectBrush(const CanvasBrush& brush)
{
    return std::exchange(m_state.brush, brush);
}

CanvasFont PainterCanvas::selectFont(const CanvasFont& font)
{
    if (font != m_state.font)
        m_state.qfont = makeFont(font);
    return std::exchange(m_state.font, font);
}

RasterOp PainterCanvas::setRasterOp(RasterOp op)
{
    return std::exchange(m_state.rop, op);
}

int PainterCanvas::setTextAlign(int align)
{
    return std::exchange(m_state.align, align);
}

qint32 PainterCanvas::setTextColour(qint32 rgb)
{
    return std::exchange(m_state.textColour, rgb);
}

qint32 PainterCanvas::setBackgroundColour(qint32 rgb)
{
    return std::exchange(m_state.backgroundColour, rgb);
}

BackgroundMode PainterCanvas::setBackgroundMode(BackgroundMode mode)
{
    return std::exchange(m_state.backgroundMode, mode);
}

bool PainterCanvas::exactRasterOps() const
{
    return m_exact;
}

std::optional<QColor> PainterCanvas::drawnColour(qint32 rgb) const
{
    if (exactRasterOps())
        return toQColor(rgb);
    switch (m_state.rop) {
    case RasterOp::CopyPen:
        break;
    case RasterOp::Not:
        return QColor(Qt::black);
    case RasterOp::XorPen:
        if ((rgb & 0xFFFFFF) == 0)
            return std::nullopt;
        return toQColor(~rgb);
    case RasterOp::MaskPen:
        if ((rgb & 0xFFFFFF) == 0xFFFFFF)
            return std::nullopt;
        break;
    }
    return toQColor(rgb);
}

// The value kept for (key, rop), made and kept when there is none; the reference
// holds until the next value is made.
template <typename Key, typename Value, typename Make>
const Value& PainterCanvas::kept(std::vector<Made<Key, Value>>& made, const Key& key, RasterOp rop,
                                 Make make)
{
    for (const auto& m : made)
        if (m.key == key && m.rop == rop)
            return m.value;
    if (made.size() == kMadeLimit)
        made.clear();
    made.push_back({key, rop, make()});
    return made.back().value;
}

const QPen& PainterCanvas::qtPen() const
{
    return kept(m_pens, m_state.pen, m_state.rop, [this] { return makeQtPen(); });
}

QPen PainterCanvas::makeQtPen() const
{
    const CanvasPen& p = m_state.pen;
    const std::optional<QColor> colour = drawnColour(p.colour);
    if (p.style == PenStyle::Null || !colour)
        return QPen(Qt::NoPen);
    QPen pen(*colour);
    if (p.width <= 0) {
        pen.setWidth(0);
        pen.setCosmetic(true);
    } else {
        pen.setWidthF(p.width);
    }
    pen.setStyle(p.style == PenStyle::Dash ? Qt::DashLine : Qt::SolidLine);
    static const Qt::PenCapStyle caps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
    static const Qt::PenJoinStyle joins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
    pen.setCapStyle(caps[int(p.cap)]);
    pen.setJoinStyle(joins[int(p.join)]);
    return pen;
}

const QBrush& PainterCanvas::qtBrush(const CanvasBrush& brush) const
{
    return kept(m_brushes, brush, m_state.rop, [&] { return makeQtBrush(brush); });
}

QBrush PainterCanvas::makeQtBrush(const CanvasBrush& brush) const
{
    // Hatches and patterns: one pattern pixel is 1/96 inch on the device, upright.
    const double k = 2540.0 / (96.0 * m_zoom);
    const QTransform patternScale = QTransform::fromScale(k, -k);
    switch (brush.style) {
    case BrushStyle::Null:
        break;
    case BrushStyle::Solid:
        if (const auto colour = drawnColour(brush.colour))
            return QBrush(*colour);
        break;
    case BrushStyle::Hatched:
        if (const auto colour = drawnColour(brush.colour)) {
            QBrush out(*colour, toQHatch(brush.hatch));
            out.setTransform(patternScale);
            return out;
        }
        break;
    case BrushStyle::Pattern: {
        const auto it = m_images.find(brush.pattern);
        if (it == m_images.end() || it->second.image.isNull())
            break;
        QBrush out(patternFor(it->second.image, m_state.rop, exactRasterOps()));
        out.setTransform(patternScale);
        return out;
    }
    }
    return QBrush(Qt::NoBrush);
}

void PainterCanvas::prepare(bool withPen, bool withBrush, const CanvasBrush& brush)
{
    const bool exact = exactRasterOps();
    m_painter.setCompositionMode(exact ? compositionOf(m_state.rop)
                                       : QPainter::CompositionMode_SourceOver);
    // Blended edges would leave traces when an inverting shape is drawn twice.
    const bool antialiased = m_antialiasing && (m_state.rop == RasterOp::CopyPen || !exact);
    if (m_painter.testRenderHint(QPainter::Antialiasing) != antialiased)
        m_painter.setRenderHint(QPainter::Antialiasing, antialiased);
    // Only a shape's painter takes both. Lines draw no brush, fills take their brush
    // with the call and text sets its own pen: the painter's pen and brush stay as
    // they are for them, so the next line or fill finds them unchanged.
    if (withBrush) {
        m_painter.setPen(withPen ? qtPen() : QPen(Qt::NoPen));
        m_painter.setBrush(qtBrush(brush));
    } else if (withPen) {
        m_painter.setPen(qtPen());
    }
}

void PainterCanvas::moveTo(QPoint p)
{
    m_state.position = p;
}

void PainterCanvas::lineTo(QPoint p)
{
    prepare(true, false, m_state.brush);
    m_painter.drawLine(QPointF(m_state.position), QPointF(p));
    m_state.position = p;
}

void PainterCanvas::lineThrough(std::span<const QPoint> points)
{
    // One-pixel lines of the raster engine are drawn one by one however they are
    // handed over: one call for all of them draws the same pixels as a call for
    // each. Other pens join the lines of one call into a path, so they get a call
    // for each line.
    if (points.size() < 3 || !m_exact || m_antialiasing || m_state.pen.width > 0) {
        Canvas::lineThrough(points);
        return;
    }
    prepare(true, false, m_state.brush);
    m_lines.clear();
    for (size_t i = 1; i < points.size(); ++i)
        m_lines.emplace_back(QPointF(points[i - 1]), QPointF(points[i]));
    m_painter.drawLines(m_lines.data(), int(m_lines.size()));
    m_state.position = points.back();
}

void PainterCanvas::polyline(std::span<const QPoint> points)
{
    if (points.size() < 2)
        return;
    prepare(true, false, m_state.brush);
    m_painter.drawPolyline(toPolygon(points));
}

void PainterCanvas::polygon(std::span<const QPoint> points)
{
    if (points.size() < 2)
        return;
    prepare(true, true, m_state.brush);
    m_painter.drawPolygon(toPolygon(points), Qt::OddEvenFill);
}

void PainterCanvas::rectangle(const CanvasRect& r)
{
    prepare(true, true, m_state.brush);
    m_painter.drawRect(toQRect(r));
}

void PainterCanvas::ellipse(const CanvasRect& r)
{
    prepare(true, true, m_state.brush);
    m_painter.drawEllipse(toQRect(r));
}

void PainterCanvas::fillRect(const CanvasRect& r, const CanvasBrush& brush)
{
    prepare(false, false, brush);
    const QBrush fill = qtBrush(brush);
    if (fill.style() != Qt::NoBrush)
        m_painter.fillRect(toQRect(r), fill);
}

void PainterCanvas::setPixel(QPoint p, qint32 rgb)
{
    const QPointF at = m_mapping.map(QPointF(p));
    m_painter.save();
    m_painter.setWorldTransform(m_base);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), toQColor(rgb));
    m_painter.restore();
}

void PainterCanvas::fillPath(const CanvasPath& path)
{
    prepare(false, false, m_state.brush);
    // A path whose corners all lie on one vertical or one horizontal line (the
    // band under a vertical segment) encloses no area: no pixel to fill. Other
    // engines get it as before, in their records.
    if (m_exact && Flat(path))
        return;
    const QBrush fill = qtBrush(m_state.brush);
    if (fill.style() != Qt::NoBrush)
        m_painter.fillPath(qtPath(path), fill);
}

const QPainterPath& PainterCanvas::qtPath(const CanvasPath& path)
{
    // Most fills are one closed figure with as many elements as the one before
    // (the bands of the segments, the gabions): a path kept for them takes the
    // new corners into its elements, which are those a path built anew would have.
    const int elements = ClosedFigureElements(path);
    QPainterPath& out = elements > 0 ? m_figurePath : m_path;
    if (elements > 0 && elements == out.elementCount()) {
        int i = 0;
        ForEachElement(path.figures.front(),
                       [&out, &i](QPoint p) { out.setElementPositionAt(i++, p.x(), p.y()); });
        return out;
    }
    out.clear();
    toQPath(path, out);
    return out;
}

void PainterCanvas::clipToPath(const CanvasPath& path, ClipMode mode)
{
    m_painter.setClipPath(toQPath(path), toQClip(mode));
    clipChanged();
}

void PainterCanvas::clipToRect(const CanvasRect& r, ClipMode mode)
{
    m_painter.setClipRect(toQRect(r), toQClip(mode));
    clipChanged();
}

void PainterCanvas::resetClip()
{
    m_painter.setClipping(false);
    clipChanged();
}

CanvasRect PainterCanvas::clipBox() const
{
    // Every drawer culls against the box: it is worked out once for each clip.
    if (m_clipBoxKnown)
        return m_clipBox;
    const QPaintDevice* device = m_painter.device();
    if (!device)
        return CanvasRect{};
    const QTransform world = m_mapping * m_base;
    QRectF visible = world.inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    if (m_painter.hasClipping())
        visible &= m_painter.clipBoundingRect();
    // QRectF's top is its smaller y: the bottom of the y-up box.
    m_clipBox = visible.isEmpty() ? CanvasRect{}
                                  : CanvasRect{saturated(std::floor(visible.left())),
                                               saturated(std::ceil(visible.bottom())),
                                               saturated(std::ceil(visible.right())),
                                               saturated(std::floor(visible.top()))};
    m_clipBoxKnown = true;
    return m_clipBox;
}

QFont PainterCanvas::makeFont(const CanvasFont& f) const
{
    QFont font;
    if (!f.faceName.isEmpty()) {
        font.setFamilies({f.faceName});
    } else {
        static const QFont::StyleHint families[] = {QFont::AnyStyle,  QFont::Serif,
                                                    QFont::SansSerif, QFont::Monospace,
                                                    QFont::Cursive,   QFont::Decorative};
        const int family = f.pitchAndFamily >> 4;
        font.setStyleHint(family < 6 ? families[family] : QFont::AnyStyle);
        font.setFixedPitch((f.pitchAndFamily & 0x3) == 1);
    }
    // Measured unhinted, so that an extent holds at every zoom and on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setWeight(QFont::Weight(std::clamp(f.weight > 0 ? f.weight : 400, 1, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);

    constexpr qint64 maxPixels = 1000000; // 10 m of text
    qint64 pixels = 423;                  // 12 pt
    if (f.height < 0) {
        pixels = -qint64(f.height);
    } else if (f.height > 0) {
        // A cell height: the em that gives it.
        QFont probe = font;
        probe.setPixelSize(1000);
        const QFontMetricsF metrics(probe);
        const double cell = metrics.ascent() + metrics.descent();
        pixels = cell > 0 ? std::llround(f.height * 1000.0 / cell) : f.height;
    }
    font.setPixelSize(int(std::clamp<qint64>(pixels, 1, maxPixels)));

    if (f.width > 0) {
        const double average = QFontMetricsF(font).averageCharWidth();
        if (average > 0)
            font.setStretch(
                int(std::clamp<double>(std::round(f.width * 100.0 / average), 1, 4000)));
    }
    return font;
}

void PainterCanvas::textOut(QPoint p, const QString& text)
{
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(m_state.qfont);
    const double width = advance(text);
    const double ascent = std::round(metrics.ascent());
    const double descent = std::round(metrics.descent());
    // Text space: x along the line, y down, the baseline at 0.
    double x = 0;
    double y = 0;
    switch (m_state.align & TextAlign::HorizontalMask) {
    case TextAlign::Right:
        x = -width;
        break;
    case TextAlign::Center:
        x = -width / 2;
        break;
    }
    switch (m_state.align & TextAlign::VerticalMask) {
    case TextAlign::Top:
        y = ascent;
        break;
    case TextAlign::Bottom:
        y = -descent;
        break;
    }
    const QTransform textSpace = QTransform::fromScale(1, -1) *
                                 QTransform().rotate(m_state.font.escapement / 10.0) *
                                 QTransform::fromTranslate(p.x(), p.y());
    m_painter.save();
    m_painter.setWorldTransform(textSpace * m_mapping * m_base);
    prepare(false, false, m_state.brush);
    if (m_state.backgroundMode == BackgroundMode::Opaque)
        if (const auto background = drawnColour(m_state.backgroundColour))
            m_painter.fillRect(QRectF(x, y - ascent, width, ascent + descent), *background);
    if (const auto colour = drawnColour(m_state.textColour)) {
        m_painter.setFont(m_state.qfont);
        m_painter.setPen(*colour);
        m_painter.drawText(QPointF(x, y), text);
    }
    m_painter.restore();
}

double PainterCanvas::advance(const QString& text) const
{
    // Drawers measure a text before they write it (to centre it, to see whether
    // it fits): the second measure is the first one kept.
    for (const Advance& a : m_advances)
        if (a.text == text && a.font == m_state.font)
            return a.width;
    if (m_advances.size() == kAdvanceLimit)
        m_advances.clear();
    const double width = QFontMetricsF(m_state.qfont).horizontalAdvance(text);
    m_advances.push_back({m_state.font, text, width});
    return width;
}

QSize PainterCanvas::textExtent(const QString& text) const
{
    const QFontMetricsF metrics(m_state.qfont);
    const double height = std::round(metrics.ascent()) + std::round(metrics.descent());
    return QSize(saturated(std::ceil(advance(text))), saturated(height));
}

CanvasTextMetrics PainterCanvas::textMetrics() const
{
    const QFontMetricsF metrics(m_state.qfont);
    CanvasTextMetrics out;
    out.ascent = saturated(std::round(metrics.ascent()));
    out.descent = saturated(std::round(metrics.descent()));
    out.height = out.ascent + out.descent;
    out.internalLeading = std::max(0, out.height - m_state.qfont.pixelSize());
    return out;
}

CanvasImageId PainterCanvas::loadImage(const QByteArray& bytes)
{
    Image image;
    if (LooksLikeSvg(bytes)) {
        auto renderer = std::make_shared<QSvgRenderer>(bytes);
        const QSize size = renderer->defaultSize();
        if (!renderer->isValid() || size.isEmpty())
            return 0;
        image.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.image.fill(Qt::transparent);
        QPainter painter(&image.image);
        renderer->render(&painter);
        image.svg = std::move(renderer);
    } else {
        image.image = QImage::fromData(bytes);
        if (image.image.isNull())
            return 0;
    }
    const CanvasImageId id = m_nextImage++;
    m_images.emplace(id, std::move(image));
    return id;
}

void PainterCanvas::releaseImage(CanvasImageId id)
{
    m_images.erase(id);
    std::erase_if(m_brushes, [id](const auto& made) {
        return made.key.style == BrushStyle::Pattern && made.key.pattern == id;
    });
}

void PainterCanvas::drawImage(const CanvasRect& target, CanvasImageId id)
{
    const auto it = m_images.find(id);
    if (it == m_images.end())
        return;
    const QRectF area = m_mapping.mapRect(toQRect(target));
    m_painter.save();
    m_painter.setWorldTransform(m_base);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (it->second.svg)
        it->second.svg->render(&m_painter, area);
    else
        m_painter.drawImage(area, it->second.image);
    m_painter.restore();
}

QSize PainterCanvas::deviceToLogical(QSize devicePixels) const
{
    const auto convert = [this](int n, double dpi) {
        return saturated(std::round(n * 2540.0 / (dpi * m_zoom)));
    };
    return QSize(convert(devicePixels.width(), m_dpiX), convert(devicePixels.height(), m_dpiY));
}

bool PainterCanvas::isPrinting() const
{
    const QPaintDevice* device = m_painter.device();
    return device && device->devType() == QInternal::Printer;
}
