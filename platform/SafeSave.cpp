#include "platform/SafeSave.h"

#include <QBuffer>
#include <QSaveFile>

namespace SafeSave {

Result<void> Bytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return makeError(Error::Io, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return makeError(Error::Io, reason);
    }
    if (!file.commit())
        return makeError(Error::Io, file.errorString());
    return {};
}

Result<void> Content(const QString& path, const std::function<Result<void>(QIODevice&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (Result<void> written = write(buffer); !written.ok())
        return written;
    buffer.close();
    return Bytes(path, buffer.data());
}

} // namespace SafeSave
