#include "platform/BoundedRead.h"

#include <QIODevice>

#include <algorithm>

namespace {

constexpr qint64 kPiece = 64 * 1024;

} // namespace

std::optional<QByteArray> ReadAtMost(QIODevice& device, qint64 limit)
{
    QByteArray bytes;
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (;;) {
        // One byte beyond the limit tells a file of exactly the limit from a larger one.
        const qint64 want = std::min<qint64>(kPiece, limit + 1 - bytes.size());
        if (want <= 0)
            return std::nullopt;
        const qint64 got = device.read(piece.data(), want);
        if (got <= 0)
            break;
        bytes.append(piece.constData(), qsizetype(got));
    }
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}
