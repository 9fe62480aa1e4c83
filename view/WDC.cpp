#include "view/WDC.h"

#include "standards/Settings.h"
#include "model/FixedMath.h"
#include "model/OPoint.h"
#include "platform/LanguagePack.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// trunc(v) toward zero; NaN counts as 0. Values are held within +-2^62, far beyond
// int32 yet with room for the sums that follow, so an infinite product still
// saturates the final result whatever is added to it.
qint64 truncated(double v)
{
    constexpr double limit = 4611686018427387904.0; // 2^62
    if (std::isnan(v))
        return 0;
    if (v >= limit)
        return qint64(1) << 62;
    if (v <= -limit)
        return -(qint64(1) << 62);
    return static_cast<qint64>(v);
}

// Origin + Offset + trunc((v - min) * scale * 10), within int32.
qint32 toDevice(qint32 v, qint32 min, double scale, qint32 offset, qint32 origin)
{
    const double d = static_cast<double>(qint64(v) - min);
    return FixedClamp(qint64(origin) + offset + truncated(d * scale * 10));
}

// min + trunc((V - origin - offset) / scale * 0.1), within int32.
qint32 toWorld(qint32 v, qint32 min, double scale, qint32 offset, qint32 origin)
{
    const double d = static_cast<double>(qint64(v) - origin - offset);
    return FixedClamp(qint64(min) + truncated(d / scale * 0.1));
}

} // namespace

CanvasFont WDC::DefaultLogFont()
{
    CanvasFont font;
    font.height = -400;
    font.weight = 400;
    font.charSet = g_CharSet;
    font.outPrecision = 3;
    font.clipPrecision = 2;
    font.quality = 1;
    font.pitchAndFamily = 0x31;
    font.faceName = g_FontFace;
    return font;
}

WDC::WDC(Canvas* pDC, const WDCParams* params) : m_LogFont(DefaultLogFont()), m_pDC(pDC)
{
    if (params)
        m_Params = *params;
    if (!m_pDC)
        return;
    m_OldPen = m_pDC->selectPen(m_Pen);
    m_Font = m_LogFont;
    m_OldFont = m_pDC->selectFont(m_Font);
}

WDC::~WDC()
{
    if (!m_pDC)
        return;
    m_pDC->selectPen(m_OldPen);
    m_pDC->selectFont(m_OldFont);
    if (m_Bitmap)
        m_pDC->releaseImage(m_Bitmap);
    for (const auto& [id, image] : m_sharedBitmaps)
        if (image)
            m_pDC->releaseImage(image);
}

qint32 WDC::XToDevice(qint32 x) const
{
    return toDevice(x, m_Params.XMin, m_Params.ScaleX, m_Params.OffsetX, m_Params.OriginX);
}

qint32 WDC::YToDevice(qint32 y) const
{
    return toDevice(y, m_Params.YMin, m_Params.ScaleY, m_Params.OffsetY, m_Params.OriginY);
}

qint32 WDC::XToWorld(qint32 X) const
{
    return toWorld(X, m_Params.XMin, m_Params.ScaleX, m_Params.OffsetX, m_Params.OriginX);
}

qint32 WDC::YToWorld(qint32 Y) const
{
    return toWorld(Y, m_Params.YMin, m_Params.ScaleY, m_Params.OffsetY, m_Params.OriginY);
}

QPoint WDC::ToDevice(qint32 x, qint32 y) const
{
    return QPoint(XToDevice(x), YToDevice(y));
}

QPoint WDC::PointToDevice(const OPoint& point) const
{
    return ToDevice(point.X, point.Y);
}

qint32 WDC::DeviceDXToWorld(qint32 n) const
{
    const double logical =
        m_pDC ? m_pDC->deviceToLogical(QSize(n, 1)).width() : std::round(n * 2540.0 / 96.0);
    return FixedClamp(truncated(logical / m_Params.ScaleX * 0.1));
}

qint32 WDC::DeviceDYToWorld(qint32 n) const
{
    const double logical =
        m_pDC ? m_pDC->deviceToLogical(QSize(1, n)).height() : std::round(n * 2540.0 / 96.0);
    return FixedClamp(truncated(logical / m_Params.ScaleY * 0.1));
}

QSize WDC::WorldSizeToDevice(QSize size) const
{
    return QSize(FixedClamp(truncated(double(size.width()) * m_Params.ScaleX * 10)),
                 FixedClamp(truncated(double(size.height()) * m_Params.ScaleY * 10)));
}

int WDC::GetClipBox(CanvasRect& rect) const
{
    if (m_bClipRect) {
        rect = m_ClipRect;
        return ClipBoxResult::SimpleRegion;
    }
    if (!m_pDC) {
        rect = CanvasRect{};
        return ClipBoxResult::Error;
    }
    rect = m_pDC->clipBox();
    const bool empty = rect.left >= rect.right || rect.bottom >= rect.top;
    return empty ? ClipBoxResult::NullRegion : ClipBoxResult::SimpleRegion;
}

QByteArray WDC::BitmapBytes(int id)
{
    const LanguagePack* pack = LanguagePack::current();
    if (!pack)
        return QByteArray();
    for (const char* suffix : {"png", "svg"}) {
        const QString name = QStringLiteral("bitmap%1.%2").arg(id).arg(QLatin1String(suffix));
        if (!pack->hasImage(name))
            continue;
        QFile file(pack->imagePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    return QByteArray();
}

CanvasImageId WDC::SharedBitmap(int id)
{
    if (!m_pDC)
        return 0;
    for (const auto& [shared, image] : m_sharedBitmaps)
        if (shared == id)
            return image;
    const QByteArray bytes = BitmapBytes(id);
    const CanvasImageId image = bytes.isEmpty() ? 0 : m_pDC->loadImage(bytes);
    m_sharedBitmaps.emplace_back(id, image);
    return image;
}

bool WDC::LoadBitmap(int id)
{
    if (!m_pDC)
        return false;
    const QByteArray bytes = BitmapBytes(id);
    if (bytes.isEmpty())
        return false;
    const CanvasImageId image = m_pDC->loadImage(bytes);
    if (!image)
        return false;
    if (m_Bitmap)
        m_pDC->releaseImage(m_Bitmap);
    m_Bitmap = image;
    return true;
}

void WDC::FillTextPattern(qint32 x1, qint32 x2, qint32 y1, qint32 y2, const QString& text)
{
    if (!m_pDC)
        return;
    const qint32 xa = std::min(x1, x2);
    const qint32 xb = std::max(x1, x2);
    const qint32 ya = std::min(y1, y2);
    const qint32 yb = std::max(y1, y2);

    const QString tile = text + QLatin1Char(' ');
    const QSize extent = m_pDC->textExtent(tile);
    const qint64 cx = extent.width();
    const qint64 cy = extent.height();
    if (cx <= 0 || cy <= 0)
        return;

    // Columns c0 .. c1 - 1 at x = cx * c; rows at y = cy * r0, cy * (r0 - 1), ...
    qint64 c0 = XToDevice(xa) / cx;
    qint64 c1 = (XToDevice(xb) + cx - 1) / cx;
    const qint64 r0 = YToDevice(yb) / cy;
    const qint64 rows = r0 - (YToDevice(ya) - cy + 1) / cy;
    if (rows <= 0)
        return;

    // Only the tiles that can reach the visible box, with two tiles to spare for any
    // text alignment.
    CanvasRect visible;
    if (GetClipBox(visible) != ClipBoxResult::SimpleRegion)
        return;
    const qint64 left = std::min(visible.left, visible.right);
    const qint64 right = std::max(visible.left, visible.right);
    const qint64 bottom = std::min(visible.top, visible.bottom);
    const qint64 top = std::max(visible.top, visible.bottom);
    c0 = std::max(c0, CeilDiv(left - 2 * cx, cx));
    c1 = std::min(c1, FloorDiv(right + 2 * cx, cx) + 1);
    const qint64 firstRow = std::max<qint64>(0, r0 - FloorDiv(top + 2 * cy, cy));
    const qint64 endRow = std::min(rows, r0 - CeilDiv(bottom - 2 * cy, cy) + 1);

    for (qint64 r = firstRow; r < endRow; ++r) {
        const qint32 y = FixedClamp(cy * (r0 - r));
        for (qint64 c = c0; c < c1; ++c)
            m_pDC->textOut(QPoint(FixedClamp(cx * c), y), tile);
    }
}
