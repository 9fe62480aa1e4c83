#pragma once

#include <QByteArray>

#include <optional>

class QIODevice;

// Reads what is left of an open device, in pieces of 64 KiB, so that the
// buffer grows with the data actually there and never starts at the limit.
// Nothing when the device holds more than `limit` bytes (read stops just past
// it); a device that fails mid-way gives what it delivered before.
std::optional<QByteArray> ReadAtMost(QIODevice& device, qint64 limit);
