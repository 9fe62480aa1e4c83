#pragma once

// Twips (1/1440 inch) in one pixel of the screen, across and down: rich text
// measures in twips, the text documents that show it in screen pixels. 15 (96
// pixels an inch) until the program sets them from the screen at start-up.
extern int g_TwipsPerPixelX;
extern int g_TwipsPerPixelY;

// Sets both from the screen's logical pixels per inch: 1440 divided by each,
// in whole numbers. A value that gives less than one twip a pixel, or is not
// a number of pixels at all, leaves its global as it was.
void SetTwipsPerPixel(double dotsPerInchX, double dotsPerInchY);
