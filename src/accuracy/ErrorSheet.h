// Error pictures on one sheet: a heat map of each pixel's error in 8-bit
// levels for every cell, in rows of a fixed number of columns, a label under
// each cell, a title above and the colour scale below, written with the
// program's own font.
#pragma once

#include <string>
#include <vector>

// The scale's top: errors of this many levels and more are white.
inline constexpr int heatTop = 64;

// A colour of the scale for an error of level levels.
void heatColour(int level, unsigned char rgb[3]);

struct HeatCell {
    std::vector<unsigned char> errors; // a pixel's error, rows top first
    std::vector<char> covered;         // whether the pixel is the surface's
    std::vector<std::string> lines;    // the label
};

// Cells wider than this are shown smaller, each pixel of the sheet the
// largest error of the block it stands for.
inline constexpr int widestHeatCell = 400;

// Writes cells of width by height pixels as an RGB PNG in rows of columns.
// False, after a message on standard error, when the sheet would be too large
// or the file could not be written.
bool writeErrorSheet(const std::string& fileName, const std::string& title, int columns, int width,
                     int height, const std::vector<HeatCell>& cells);
