// Every effect in one picture: each drawn as the window's scene (the surface,
// the rain, the light marker; no meter) under the same view, light and
// texture set, in a grid chosen for their count (four columns and two rows
// for the shipped eight) with a gap around every cell, each labelled in the
// strip under it with its number and name.
#pragma once

#include "png/PNGWriter.h"

#include <string>
#include <vector>

// Where everything goes on a sheet of cells of the window's size.
struct SheetLayout {
    int cellWidth, cellHeight; // pixels, the window's size
    int columns, rows;         // of cells, one an effect, the last row's filled from the left
    int gap;                   // pixels around and between the cells
    int pixel;                 // picture pixels a font pixel
    int labelHeight;           // pixels of the strip under each cell
    int width, height;         // of the sheet

    // The top left corner of program k's cell, top row of the sheet first.
    int cellX(int k) const;
    int cellY(int k) const;
    // The top left corner of the first glyph of line n of its label.
    int textX(int k) const;
    int textY(int k, int n) const;
    int lineHeight() const;
};

// The columns of a sheet of that many cells.
int sheetColumns(int cells);
SheetLayout sheetLayout(int cellWidth, int cellHeight);

// Program k's label ("1 Colour map"), broken into the lines that fit its cell.
std::vector<std::string> labelLines(int k, const SheetLayout& layout);

// Draws every effect with drawScene into the width by height back
// buffer, each with its program selected, and writes the sheet to fileName
// as an 8-bit RGB PNG, with texts (the view it shows) in its text chunks. The
// selection is put back as it was. Returns false, after a message on standard
// error, when a frame could not be read back, the sheet would be too large or
// the file could not be written.
bool writeContactSheet(const std::string& fileName, int width, int height, void (*drawScene)(),
                       const std::vector<PNGText>& texts = {});
