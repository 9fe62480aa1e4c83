#pragma once

#include <QtGlobal>

#include <functional>

class OSoil;

// The soil of a soil number, or null when no soil has that number. Walls use it
// to turn the soil numbers of a loaded file back into links.
using SoilLookup = std::function<OSoil*(qint32 number)>;
