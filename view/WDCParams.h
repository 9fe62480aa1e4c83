#pragma once

#include <QtGlobal>

// The mapping of a drawing from world lengths (fixed point, 1e-4 m) to logical units
// of the canvas (0.01 mm, y up): world (XMin, YMin) is drawn at logical
// (OriginX + OffsetX, OriginY + OffsetY), scaled by ScaleX and ScaleY (1/N for 1:N;
// 1.0 is natural size, one world unit = 10 logical units). A plain block copied by
// value; the defaults are the natural-size mapping of world (0, 0) to logical (0, 0).
struct WDCParams
{
    qint32 XMin = 0; // world x drawn at the offset
    qint32 YMin = 0; // world y drawn at the offset
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    qint32 OffsetX = 0; // logical x of XMin
    qint32 OffsetY = 0; // logical y of YMin
    qint32 OriginX = 0; // further logical shift (on-screen page centring)
    qint32 OriginY = 0;

    bool operator==(const WDCParams&) const = default;
};
