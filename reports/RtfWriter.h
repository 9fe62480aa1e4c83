#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a text document as rich text (RTF, Windows-1252 with "\uN" for other
// characters): what readRtf reads, so the two round-trip. Pictures are written
// as PNG in hex; their bytes come from `document`'s image resources or, when it
// lacks one, from `pictures` (the document a fragment was taken from).
QByteArray writeRtf(const QTextDocument& document, const QTextDocument* pictures = nullptr);
