#pragma once

#include <QByteArray>

// A drawing handed to a report: the enhanced metafile that the drawing code
// wrote, and a raster copy (PNG) for targets that cannot show metafiles. The
// caller owns it; the report engine copies what it needs.
struct ReportPicture
{
    QByteArray emf;
    QByteArray png;

    bool isNull() const { return emf.isEmpty() && png.isEmpty(); }
};
