#include "document/deck/DeckContext.h"

#include "document/CTolvenhartDoc.h"
#include "model/Units.h"

#include <cmath>

namespace {

// Degrees per radian as the calculation program has always been given them.
constexpr double kDegreesPerRadian = 57.29577951;

double RelativeMetres(qint32 value, qint32 origin)
{
    return static_cast<double>(static_cast<qint64>(value) - origin) / 10000.0;
}

} // namespace

double DeckContext::RelX(qint32 x) const
{
    return RelativeMetres(x, OriginX);
}

double DeckContext::RelY(qint32 y) const
{
    return RelativeMetres(y, OriginY);
}

float DeckContext::Factor(qint32 classId) const
{
    return Doc.GetFactor(classId);
}

double DeckContext::FactoredAngle(double degrees, float factor)
{
    if (factor == 0.0f)
        return degrees;
    return std::atan(std::tan(degrees / kDegreesPerRadian) / factor) * kDegreesPerRadian;
}

float DeckContext::NormalisedAngle(float degrees)
{
    if (degrees < -180.0f)
        return degrees + 360.0f;
    if (degrees > 180.0f)
        return degrees - 360.0f;
    return degrees;
}
