#pragma once

#include <QTextFormat>

// Properties an image of a rich-text document carries so that a picture read
// from rich text is written back as it came (a metafile stays a metafile).
namespace rtfpicture {
inline constexpr int kBytes = QTextFormat::UserProperty + 0x5201;  // QByteArray, the picture's data
inline constexpr int kKind = QTextFormat::UserProperty + 0x5202;   // QByteArray: "pngblip", "emfblip", ...
inline constexpr int kUnshown = QTextFormat::UserProperty + 0x5203; // bool: a stand-in box shown
} // namespace rtfpicture

// Properties of the text and pictures that show an object another program
// embedded (an "\object" of the rich text): the object itself is kept as the file
// gave it, so that saving writes it back unchanged around what is shown of it.
namespace rtfobject {
// QStringList: the objects the content lies in, outermost first, a key each.
inline constexpr int kKey = QTextFormat::UserProperty + 0x5211;
// QList<QByteArray>, one for each of those objects: its rich text before its
// result (see kWhole) and after it.
inline constexpr int kRtf = QTextFormat::UserProperty + 0x5212;
inline constexpr int kTail = QTextFormat::UserProperty + 0x5214;
// bool: a stand-in box for the innermost object, which the file gives nothing
// to show of; its kRtf then holds the whole object group.
inline constexpr int kWhole = QTextFormat::UserProperty + 0x5213;
} // namespace rtfobject

// Properties of a paragraph that rich text has and a text document lacks.
namespace rtfparagraph {
// bool: the paragraph is kept on one page with the paragraph after it.
inline constexpr int kKeepWithNext = QTextFormat::UserProperty + 0x5221;
} // namespace rtfparagraph

// Properties of text that rich text has and a text document lacks.
namespace rtfchar {
// bool: hidden text ("\\v"), shown in the Note but hidden by a word processor.
inline constexpr int kHidden = QTextFormat::UserProperty + 0x5231;
} // namespace rtfchar
