#include "platform/ui/QtImageDecoder.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

EmfImageDecoder QtImageDecoder()
{
    return [](const QByteArray& bytes) -> std::optional<EmfImage> {
        QImage image;
        if (LooksLikeSvg(bytes)) {
            QSvgRenderer renderer(bytes);
            const QSize size = renderer.defaultSize();
            if (!renderer.isValid() || size.isEmpty())
                return std::nullopt;
            image = QImage(size, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
        } else {
            image = QImage::fromData(bytes);
        }
        if (image.isNull())
            return std::nullopt;
        image = image.convertToFormat(QImage::Format_ARGB32);
        EmfImage out{image.width(), image.height(), {}};
        out.argb.reserve(size_t(image.width()) * size_t(image.height()));
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            out.argb.insert(out.argb.end(), row, row + image.width());
        }
        return out;
    };
}

bool LooksLikeSvg(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(4096);
    return head.trimmed().startsWith('<') && head.contains("<svg");
}
