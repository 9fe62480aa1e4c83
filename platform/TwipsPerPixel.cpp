#include "platform/TwipsPerPixel.h"

#include <cmath>

int g_TwipsPerPixelX = 15;
int g_TwipsPerPixelY = 15;

namespace {

void setFrom(double dotsPerInch, int& twips)
{
    if (!(dotsPerInch >= 1.0 && dotsPerInch <= 1440.0))
        return;
    twips = 1440 / int(std::lround(dotsPerInch));
}

} // namespace

void SetTwipsPerPixel(double dotsPerInchX, double dotsPerInchY)
{
    setFrom(dotsPerInchX, g_TwipsPerPixelX);
    setFrom(dotsPerInchY, g_TwipsPerPixelY);
}
