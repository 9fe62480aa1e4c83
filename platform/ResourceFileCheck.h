#pragma once

#include "platform/Result.h"

#include <QByteArrayView>
#include <QtGlobal>

// Checks a binary resource file (as `rcc --binary` writes it) before it is handed
// to Qt's resource system, which follows every offset, count and size in the file
// without looking. A file that passes can be registered: every node, name and data
// block lies inside it, the tree is a tree (no node reached twice, bounded depth),
// and every compressed file inflates to the size it claims, within the limits
// below.
//
// The layout, all numbers big-endian:
// - header: "qres", version (1 to 3), offsets of the tree, the data and the names,
//   and from version 3 the compression flags the file uses (1 zlib, 4 zstd);
// - tree: nodes of 14 bytes (22 from version 2: a 64-bit modification time
//   follows): name offset (32), flags (16: 1 zlib, 2 directory, 4 zstd), then for
//   a directory the child count and the index of its first child (32 each), for a
//   file the territory and language (16 each) and its data offset (32). Node 0 is
//   the root directory; the children of a directory are consecutive nodes sorted
//   by the hash of their names;
// - names: length in UTF-16 units (16), hash (32), the name in UTF-16;
// - data: size (32), then the bytes. A zlib file starts with its inflated size
//   (32) before the deflate stream; a zstd file is one zstd frame.
namespace ResourceFileCheck {

// Largest file accepted; language packs are a few hundred kilobytes.
inline constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
// Largest size of one stored file once inflated, and of all of them together.
inline constexpr qint64 kMaxEntrySize = 16 * 1024 * 1024;
inline constexpr qint64 kMaxTotalSize = 64 * 1024 * 1024;
// Deepest folder nesting accepted below the root.
inline constexpr int kMaxDepth = 32;

// BadFormat (the byte offset of the fault as the position) when the bytes are no
// sound resource file, OutOfRange when a size is beyond the limits.
Result<void> Check(QByteArrayView file);

} // namespace ResourceFileCheck
