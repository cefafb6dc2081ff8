#include "accuracy/ErrorSheet.h"

#include "png/PNGWriter.h"
#include "text/BitmapFont.h"
#include "text/SheetPicture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const int channels = SheetPicture::channels;
const int gap = 4;                 // pixels around and between the cells
const int cellWidthPerPixel = 200; // a font pixel grows by one every so many
const int largestPixel = 4;
const int margin = 2;      // font pixels around the text
const int lineSpacing = 3; // font pixels between lines
const int barHeight = 4;   // font pixels, the scale's bar
const int scaleTicks = 4;  // labelled steps of the scale
const int largestSide = 16384;

// The scale's colours at its stops, from no error to heatTop and more, each
// brighter than the one before: dark blues and purples for the small errors
// that rounding and sampling leave, reds and yellows for a wrong picture.
struct Stop {
    int level;
    unsigned char rgb[channels];
};
const Stop stops[] = {
    {0, {0, 0, 0}},      {4, {30, 20, 110}},   {16, {140, 30, 140}},
    {32, {230, 60, 50}}, {48, {250, 180, 30}}, {heatTop, {255, 255, 255}},
};

struct Layout {
    int scale; // picture pixels a sheet pixel of a cell stands for
    int cellWidth, cellHeight;
    int pixel;      // sheet pixels a font pixel
    int lineHeight; // sheet pixels
    int lineLength; // characters
    int titleHeight, labelHeight, scaleHeight;
    int columns, rows;
    int width, height;

    int cellX(int k) const { return gap + (k % columns) * (cellWidth + gap); }
    int cellY(int k) const {
        return titleHeight + gap + (k / columns) * (cellHeight + labelHeight + gap);
    }
};

int textHeight(const Layout& layout, size_t lines) {
    return (int)lines * layout.lineHeight + (2 * margin - lineSpacing) * layout.pixel;
}

std::vector<std::string> labelOf(const HeatCell& cell, const Layout& layout) {
    std::vector<std::string> lines;
    for (const std::string& line : cell.lines)
        for (const std::string& part : wrapWords(line, (size_t)layout.lineLength))
            lines.push_back(part);
    return lines;
}

Layout layOut(int columns, int width, int height, const std::string& title,
              const std::vector<HeatCell>& cells) {
    Layout layout;
    layout.scale = (width + widestHeatCell - 1) / widestHeatCell;
    layout.cellWidth = (width + layout.scale - 1) / layout.scale;
    layout.cellHeight = (height + layout.scale - 1) / layout.scale;
    layout.pixel = std::clamp(layout.cellWidth / cellWidthPerPixel, 1, largestPixel);
    layout.lineHeight = (glyphHeight + lineSpacing) * layout.pixel;
    layout.lineLength = charactersIn(layout.cellWidth / layout.pixel - 2 * margin);
    layout.columns = columns;
    layout.rows = ((int)cells.size() + columns - 1) / columns;
    layout.width = columns * layout.cellWidth + (columns + 1) * gap;
    size_t lines = 0;
    for (const HeatCell& cell : cells)
        lines = std::max(lines, labelOf(cell, layout).size());
    layout.labelHeight = textHeight(layout, lines);
    int titleLength = charactersIn(layout.width / layout.pixel - 2 * margin);
    layout.titleHeight = textHeight(layout, wrapWords(title, (size_t)titleLength).size());
    // The bar, and its numbers under it.
    layout.scaleHeight = (barHeight + 2 * margin) * layout.pixel + textHeight(layout, 1);
    layout.height = layout.titleHeight + layout.rows * (layout.cellHeight + layout.labelHeight) +
                    (layout.rows + 1) * gap + layout.scaleHeight;
    return layout;
}

void placeText(SheetPicture& sheet, const Layout& layout, int x, int y,
               const std::vector<std::string>& lines) {
    for (size_t n = 0; n < lines.size(); n++)
        sheet.text(x + margin * layout.pixel,
                   y + margin * layout.pixel + (int)n * layout.lineHeight, layout.pixel, lines[n],
                   sheet.width());
}

// Each sheet pixel shows the largest error of the block of the picture it
// stands for, so that no wrong pixel is lost by the shrinking.
void placeCell(SheetPicture& sheet, const Layout& layout, int k, int width, int height,
               const HeatCell& cell) {
    for (int y = 0; y < layout.cellHeight; y++)
        for (int x = 0; x < layout.cellWidth; x++) {
            int largest = -1;
            for (int py = y * layout.scale; py < std::min(height, (y + 1) * layout.scale); py++)
                for (int px = x * layout.scale; px < std::min(width, (x + 1) * layout.scale);
                     px++) {
                    size_t p = (size_t)py * width + px;
                    if (cell.covered[p])
                        largest = std::max(largest, (int)cell.errors[p]);
                }
            if (largest >= 0)
                heatColour(largest, sheet.at(layout.cellX(k) + x, layout.cellY(k) + y));
        }
    placeText(sheet, layout, layout.cellX(k), layout.cellY(k) + layout.cellHeight,
              labelOf(cell, layout));
}

// The bar from no error to heatTop, its levels under it.
void placeScale(SheetPicture& sheet, const Layout& layout) {
    const int pixel = layout.pixel;
    const int x = gap + margin * pixel;
    const int y = sheet.height() - layout.scaleHeight + margin * pixel;
    const int length = sheet.width() - 2 * x;
    for (int i = 0; i < length; i++) {
        unsigned char rgb[channels];
        heatColour(heatTop * i / std::max(1, length - 1), rgb);
        sheet.fill(x + i, y, 1, barHeight * pixel, rgb);
    }
    const int textY = y + barHeight * pixel + margin * pixel;
    for (int t = 0; t <= scaleTicks; t++) {
        int level = heatTop * t / scaleTicks;
        std::string label = std::to_string(level) + (t == scaleTicks ? "+ levels" : "");
        int at = x + (length - 1) * t / scaleTicks;
        int width = (int)label.size() * glyphAdvance * pixel;
        int left = t == 0 ? at : t == scaleTicks ? at + 1 - width : at - width / 2;
        sheet.text(std::max(0, left), textY, pixel, label, sheet.width());
    }
}

} // namespace

void heatColour(int level, unsigned char rgb[3]) {
    level = std::clamp(level, 0, heatTop);
    size_t s = 1;
    while (stops[s].level < level)
        s++;
    const Stop& a = stops[s - 1];
    const Stop& b = stops[s];
    for (int c = 0; c < channels; c++)
        rgb[c] = (unsigned char)(a.rgb[c] +
                                 (b.rgb[c] - a.rgb[c]) * (level - a.level) / (b.level - a.level));
}

bool writeErrorSheet(const std::string& fileName, const std::string& title, int columns, int width,
                     int height, const std::vector<HeatCell>& cells) {
    Layout layout = layOut(columns, width, height, title, cells);
    if (layout.width > largestSide || layout.height > largestSide) {
        std::fprintf(stderr, "an error sheet of %d x %d pixels is more than %d a side\n",
                     layout.width, layout.height, largestSide);
        return false;
    }
    SheetPicture sheet(layout.width, layout.height);
    int titleLength = charactersIn(layout.width / layout.pixel - 2 * margin);
    placeText(sheet, layout, gap, 0, wrapWords(title, (size_t)titleLength));
    for (size_t k = 0; k < cells.size(); k++)
        placeCell(sheet, layout, (int)k, width, height, cells[k]);
    placeScale(sheet, layout);
    return writePNG(fileName, sheet.width(), sheet.height(), channels, sheet.data());
}
