#pragma once

#include <QTextFormat>

// Properties an image of a rich-text document carries so that a picture read
// from rich text is written back as it came (a metafile stays a metafile).
namespace rtfpicture {
inline constexpr int kBytes = QTextFormat::UserProperty + 0x5201;  // QByteArray, the picture's data
inline constexpr int kKind = QTextFormat::UserProperty + 0x5202;   // QByteArray: "pngblip", "emfblip", ...
inline constexpr int kUnshown = QTextFormat::UserProperty + 0x5203; // bool: a stand-in box shown
} // namespace rtfpicture
