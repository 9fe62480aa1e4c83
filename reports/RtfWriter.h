#pragma once

#include "reports/RtfPage.h"

#include <QByteArray>

class QTextDocument;

// Writes a text document as rich text (RTF, Windows-1252 with "\uN" for other
// characters): what readRtf reads, so the two round-trip. Pictures are written
// as they were read (a metafile stays a metafile) or as PNG, in hex; their
// bytes come from `document`'s image resources or, when it lacks one, from
// `pictures` (the document a fragment was taken from). A valid `page` is
// written as the paper size and margins of the document.
QByteArray writeRtf(const QTextDocument& document, const QTextDocument* pictures = nullptr,
                    const RtfPage& page = {});
