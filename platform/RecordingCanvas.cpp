#include "platform/RecordingCanvas.h"

#include "platform/CFormat.h"

#include <algorithm>
#include <utility>

namespace {

QString colour(qint32 rgb)
{
    return cFormatText("#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QString point(QPoint p)
{
    return cFormatText("%d %d", p.x(), p.y());
}

QString rect(const CanvasRect& r)
{
    return cFormatText("%d %d %d %d", r.left, r.top, r.right, r.bottom);
}

QString points(std::span<const QPoint> list)
{
    QStringList parts;
    for (QPoint p : list)
        parts.append(point(p));
    return parts.join(QLatin1Char(' '));
}

QString path(const CanvasPath& p)
{
    QStringList parts;
    for (const CanvasPath::Figure& figure : p.figures) {
        for (size_t i = 0; i < figure.points.size(); ++i)
            parts.append(QLatin1String(i == 0 ? "M " : "L ") + point(figure.points[i]));
        if (figure.closed)
            parts.append(QStringLiteral("Z"));
    }
    return parts.join(QLatin1Char(' '));
}

QString quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

const char* name(ClipMode mode)
{
    return mode == ClipMode::Intersect ? "intersect" : "replace";
}

const char* name(RasterOp op)
{
    switch (op) {
    case RasterOp::CopyPen:
        return "copypen";
    case RasterOp::Not:
        return "not";
    case RasterOp::XorPen:
        return "xorpen";
    case RasterOp::MaskPen:
        return "maskpen";
    }
    return "?";
}

const char* name(HatchStyle hatch)
{
    static const char* const names[] = {"horizontal", "vertical", "fdiagonal",
                                        "bdiagonal",  "cross",    "diagcross"};
    return names[static_cast<int>(hatch)];
}

// n pixels at dpi as 0.01 mm, rounded half away from zero, within int32.
int pixelsToLogical(int n, int dpi)
{
    const qint64 scaled = qint64(n) * 2540;
    const qint64 half = dpi / 2;
    const qint64 v = scaled >= 0 ? (scaled + half) / dpi : -((-scaled + half) / dpi);
    return int(std::clamp<qint64>(v, -2147483647, 2147483647));
}

} // namespace

RecordingCanvas::RecordingCanvas()
    : m_clipBox{-1000000000, 1000000000, 1000000000, -1000000000}, m_metrics{400, 320, 80, 0}
{
}

void RecordingCanvas::setTextMetrics(qint32 charWidth, const CanvasTextMetrics& metrics)
{
    m_charWidth = charWidth;
    m_metrics = metrics;
}

void RecordingCanvas::setResolution(int dpiX, int dpiY)
{
    m_dpiX = dpiX > 0 ? dpiX : 96;
    m_dpiY = dpiY > 0 ? dpiY : 96;
}

QString RecordingCanvas::describe(const CanvasPen& pen)
{
    static const char* const styles[] = {"solid", "dash", "null"};
    static const char* const caps[] = {"round", "square", "flat"};
    static const char* const joins[] = {"round", "bevel", "miter"};
    return cFormatText("pen %s %d %s %s %s", styles[int(pen.style)], pen.width, colour(pen.colour),
                       caps[int(pen.cap)], joins[int(pen.join)]);
}

QString RecordingCanvas::describe(const CanvasBrush& brush)
{
    switch (brush.style) {
    case BrushStyle::Null:
        return QStringLiteral("brush null");
    case BrushStyle::Solid:
        return QStringLiteral("brush solid ") + colour(brush.colour);
    case BrushStyle::Hatched:
        return cFormatText("brush hatch %s %s", name(brush.hatch), colour(brush.colour));
    case BrushStyle::Pattern:
        return cFormatText("brush pattern %d", brush.pattern);
    }
    return QString();
}

QString RecordingCanvas::describe(const CanvasFont& f)
{
    return cFormatText("font %d %d esc %d %d weight %d%s%s%s cs %u prec %u %u q %u pf 0x%02x %s",
                       f.height, f.width, f.escapement, f.orientation, f.weight,
                       f.italic ? " italic" : "", f.underline ? " underline" : "",
                       f.strikeOut ? " strikeout" : "", f.charSet, f.outPrecision, f.clipPrecision,
                       f.quality, f.pitchAndFamily, quoted(f.faceName));
}

void RecordingCanvas::save()
{
    m_saved.push_back(m_state);
    record(QStringLiteral("save"));
}

void RecordingCanvas::restore()
{
    record(QStringLiteral("restore"));
    if (m_saved.empty())
        return;
    m_state = m_saved.back();
    m_saved.pop_back();
}

CanvasPen RecordingCanvas::selectPen(const CanvasPen& pen)
{
    record(describe(pen));
    return std::exchange(m_state.pen, pen);
}

CanvasBrush RecordingCanvas::selectBrush(const CanvasBrush& brush)
{
    record(describe(brush));
    return std::exchange(m_state.brush, brush);
}

CanvasFont RecordingCanvas::selectFont(const CanvasFont& font)
{
    record(describe(font));
    return std::exchange(m_state.font, font);
}

RasterOp RecordingCanvas::setRasterOp(RasterOp op)
{
    record(cFormatText("rop %s", name(op)));
    return std::exchange(m_state.rop, op);
}

int RecordingCanvas::setTextAlign(int align)
{
    record(cFormatText("align %d", align));
    return std::exchange(m_state.align, align);
}

qint32 RecordingCanvas::setTextColour(qint32 rgb)
{
    record(QStringLiteral("textcolour ") + colour(rgb));
    return std::exchange(m_state.textColour, rgb);
}

qint32 RecordingCanvas::setBackgroundColour(qint32 rgb)
{
    record(QStringLiteral("bkcolour ") + colour(rgb));
    return std::exchange(m_state.backgroundColour, rgb);
}

BackgroundMode RecordingCanvas::setBackgroundMode(BackgroundMode mode)
{
    record(mode == BackgroundMode::Opaque ? QStringLiteral("bkmode opaque")
                                          : QStringLiteral("bkmode transparent"));
    return std::exchange(m_state.backgroundMode, mode);
}

void RecordingCanvas::moveTo(QPoint p)
{
    record(QStringLiteral("moveto ") + point(p));
    m_state.position = p;
}

void RecordingCanvas::lineTo(QPoint p)
{
    record(QStringLiteral("lineto ") + point(p));
    m_state.position = p;
}

void RecordingCanvas::polyline(std::span<const QPoint> list)
{
    record(QStringLiteral("polyline ") + points(list));
}

void RecordingCanvas::polygon(std::span<const QPoint> list)
{
    record(QStringLiteral("polygon ") + points(list));
}

void RecordingCanvas::rectangle(const CanvasRect& r)
{
    record(QStringLiteral("rectangle ") + rect(r));
}

void RecordingCanvas::ellipse(const CanvasRect& r)
{
    record(QStringLiteral("ellipse ") + rect(r));
}

void RecordingCanvas::fillRect(const CanvasRect& r, const CanvasBrush& brush)
{
    record(QStringLiteral("fillrect ") + rect(r) + QLatin1Char(' ') + describe(brush));
}

void RecordingCanvas::setPixel(QPoint p, qint32 rgb)
{
    record(QStringLiteral("pixel ") + point(p) + QLatin1Char(' ') + colour(rgb));
}

void RecordingCanvas::fillPath(const CanvasPath& p)
{
    record(QStringLiteral("fillpath ") + path(p));
}

void RecordingCanvas::clipToPath(const CanvasPath& p, ClipMode mode)
{
    record(cFormatText("clippath %s ", name(mode)) + path(p));
}

void RecordingCanvas::clipToRect(const CanvasRect& r, ClipMode mode)
{
    record(cFormatText("cliprect %s ", name(mode)) + rect(r));
}

void RecordingCanvas::resetClip()
{
    record(QStringLiteral("resetclip"));
}

void RecordingCanvas::textOut(QPoint p, const QString& text)
{
    record(QStringLiteral("textout ") + point(p) + QLatin1Char(' ') + quoted(text));
}

QSize RecordingCanvas::textExtent(const QString& text) const
{
    const qint64 width = qint64(m_charWidth) * text.size();
    return QSize(int(std::min<qint64>(width, 2147483647)), m_metrics.height);
}

CanvasImageId RecordingCanvas::loadImage(const QByteArray& bytes)
{
    const CanvasImageId id = bytes.isEmpty() ? 0 : m_nextImage++;
    if (id)
        m_images.push_back(id);
    record(cFormatText("loadimage %d %lld", id, qint64(bytes.size())));
    return id;
}

void RecordingCanvas::releaseImage(CanvasImageId id)
{
    record(cFormatText("releaseimage %d", id));
    m_images.erase(std::remove(m_images.begin(), m_images.end(), id), m_images.end());
}

void RecordingCanvas::drawImage(const CanvasRect& target, CanvasImageId id)
{
    record(cFormatText("drawimage %d ", id) + rect(target));
}

QSize RecordingCanvas::deviceToLogical(QSize devicePixels) const
{
    return QSize(pixelsToLogical(devicePixels.width(), m_dpiX),
                 pixelsToLogical(devicePixels.height(), m_dpiY));
}
