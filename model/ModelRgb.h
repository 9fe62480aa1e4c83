#pragma once

#include <QtGlobal>

// RGB colour as the model stores it: red in the low byte, then green, then blue.
inline constexpr qint32 ModelRgb(int red, int green, int blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
