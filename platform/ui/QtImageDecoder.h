#pragma once

#include "platform/EmfCanvas.h"

// The pictures of the program (PNG, the other raster formats Qt reads, and SVG
// at its own size) decoded for the metafile writer.
EmfImageDecoder QtImageDecoder();

// Whether picture bytes are an SVG document rather than a raster format.
bool LooksLikeSvg(const QByteArray& bytes);
