#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <vector>

// One entry of a compound (structured-storage) file held in memory: a stream
// with its bytes, or a storage with its entries in file order. Names are the
// entries' names as the file gives them (UTF-16 in the file, here as text).
struct StorageEntry
{
    QString Name;
    bool IsStorage = false;
    QByteArray Data;                    // a stream's bytes
    std::vector<StorageEntry> Children; // a storage's entries

    // The direct child of that name (exact case), or null.
    const StorageEntry* Child(const QString& name) const;
    StorageEntry* Child(const QString& name);
    bool operator==(const StorageEntry&) const = default;
};

// Compound files read and written whole, in memory: project files are small,
// and a file read whole can be checked before anything of it is used, and
// written whole can be saved through a temporary file.
namespace CompoundFile {

// Limits of what a file may hold before it is refused as damaged.
inline constexpr int kMaxDepth = 16;
inline constexpr int kMaxEntries = 4096;
inline constexpr qint64 kMaxStreamBytes = 512LL * 1024 * 1024;

// The root storage of the compound file in `bytes`. BadFormat when the bytes
// are not a compound file or its directory is damaged, OutOfRange past the limits.
Result<StorageEntry> Read(const QByteArray& bytes);

// The compound file of `root` (a storage; its own name is not written).
Result<QByteArray> Write(const StorageEntry& root);

} // namespace CompoundFile
