#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Saving a file so that it is either written whole or not at all: the content is
// first made in memory, then written unbuffered into a temporary file beside the
// target, which replaces the target only when every byte was taken. A buffered
// write refused by the disk (full, over quota, over a size limit) can fail unseen
// while the file is being committed, and the cut file would then replace the good
// one; unbuffered, the refusal is seen at once and the old file stays.
namespace SafeSave {

// Writes `bytes` as the whole file `path`. The error carries the system's reason.
Result<void> Bytes(const QString& path, const QByteArray& bytes);

// Lets `write` fill the content, then saves it as Bytes does. An error of
// `write` is returned as it is and the file is not touched.
Result<void> Content(const QString& path, const std::function<Result<void>(QIODevice&)>& write);

} // namespace SafeSave
