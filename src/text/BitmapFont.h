// A 5 by 7 pixel font of the printable ASCII characters, drawn by the program
// itself, so that text in a picture needs no window system's fonts.
#pragma once

#include <string>

const int glyphWidth = 5;   // font pixels
const int glyphHeight = 7;  // font pixels
const int glyphAdvance = 6; // font pixels from one character to the next

// Whether pixel (x, y) of the glyph of c is set, y = 0 being its top row.
// Characters outside 32 to 126 show as '?'.
bool glyphPixel(char c, int x, int y);

// Draws text as quads in the current colour and coordinates, its top left
// corner at (x, y), with y growing downwards and each font pixel pixel units
// wide: the caller sets up a projection such as glOrtho(0, w, h, 0, -1, 1).
void drawText(float x, float y, float pixel, const std::string& text);

// The width the text takes, in the same units.
float textWidth(float pixel, const std::string& text);
