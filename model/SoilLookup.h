#pragma once

#include "model/OSoil.h"
#include "model/ObjectLink.h"

#include <QtGlobal>

#include <functional>

// The soil of a soil number, or null when no soil has that number. Walls use it
// to turn the soil numbers of a loaded file back into links.
using SoilLookup = std::function<OSoil*(qint32 number)>;

// The number a soil link is written with: the soil's number, 0 without soil.
inline qint32 LinkedSoilNumber(const OSoil* soil)
{
    return soil ? soil->Number : 0;
}

// Links `link` to the soil of `number` when `lookup` knows it; otherwise the
// link stays as it is.
inline void ResolveSoilLink(ObjectLink<OSoil>& link, qint32 number, const SoilLookup& lookup)
{
    if (OSoil* soil = lookup(number))
        link = soil;
}
