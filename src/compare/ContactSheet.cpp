#include "compare/ContactSheet.h"

#include "effects/Effects.h"
#include "platform/FrameReadback.h"
#include "png/PNGWriter.h"
#include "shaderdev.h"
#include "text/BitmapFont.h"
#include "workbench/Verbs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

static const int channels = 3;
static const int gap = 4;                 // pixels
static const int cellWidthPerPixel = 240; // a font pixel grows by one every so many
static const int largestPixel = 4;
static const int margin = 2;      // font pixels around the text
static const int lineSpacing = 3; // font pixels between lines
static const unsigned char background[channels] = {40, 40, 40};
static const unsigned char ink[channels] = {255, 255, 255};

// How many characters fit a line of the cell.
static int lineLength(const SheetLayout& layout) {
    int room = layout.cellWidth / layout.pixel - 2 * margin;
    // The last character needs no space after it.
    return std::max(1, (room + glyphAdvance - glyphWidth) / glyphAdvance);
}

// Words as they fit, a word longer than a line broken where the line ends.
static std::vector<std::string> wrap(const std::string& text, size_t length) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        std::string word = text.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.size() + 1 + word.size() > length) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line += word;
        while (line.size() > length) {
            lines.push_back(line.substr(0, length));
            line.erase(0, length);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::vector<std::string> labelLines(int k, const SheetLayout& layout) {
    return wrap(effectLabel(k + 1), (size_t)lineLength(layout));
}

// Twice as many columns as rows, near enough: the eight shipped effects
// four by two, sixteen six by three.
int sheetColumns(int cells) {
    int columns = 1;
    while (columns * columns < 2 * cells)
        columns++;
    return columns;
}

SheetLayout sheetLayout(int cellWidth, int cellHeight) {
    SheetLayout layout;
    layout.cellWidth = cellWidth;
    layout.cellHeight = cellHeight;
    layout.gap = gap;
    layout.columns = sheetColumns(effectCount());
    layout.rows = (effectCount() + layout.columns - 1) / layout.columns;
    layout.pixel = std::clamp(cellWidth / cellWidthPerPixel, 1, largestPixel);
    size_t lines = 0;
    for (int k = 0; k < effectCount(); k++)
        lines = std::max(lines, labelLines(k, layout).size());
    layout.labelHeight =
        (int)lines * layout.lineHeight() + (2 * margin - lineSpacing) * layout.pixel;
    layout.width = layout.columns * cellWidth + (layout.columns + 1) * gap;
    layout.height = layout.rows * (cellHeight + layout.labelHeight) + (layout.rows + 1) * gap;
    return layout;
}

int SheetLayout::cellX(int k) const {
    return gap + (k % columns) * (cellWidth + gap);
}

int SheetLayout::cellY(int k) const {
    return gap + (k / columns) * (cellHeight + labelHeight + gap);
}

int SheetLayout::textX(int k) const {
    return cellX(k) + margin * pixel;
}

int SheetLayout::textY(int k, int n) const {
    return cellY(k) + cellHeight + margin * pixel + n * lineHeight();
}

int SheetLayout::lineHeight() const {
    return (glyphHeight + lineSpacing) * pixel;
}

class Sheet {
  public:
    explicit Sheet(const SheetLayout& layout)
        : layout_(layout), pixels_((size_t)layout.width * layout.height * channels) {
        for (size_t i = 0; i < pixels_.size(); i++)
            pixels_[i] = background[i % channels];
    }

    void placeCell(int k, const std::vector<unsigned char>& topDown) {
        const size_t rowBytes = (size_t)layout_.cellWidth * channels;
        for (int y = 0; y < layout_.cellHeight; y++)
            std::memcpy(at(layout_.cellX(k), layout_.cellY(k) + y), &topDown[y * rowBytes],
                        rowBytes);
    }

    // The label's text, clipped to the cell's columns.
    void placeLabel(int k) {
        const int pixel = layout_.pixel;
        const int right = layout_.cellX(k) + layout_.cellWidth;
        std::vector<std::string> lines = labelLines(k, layout_);
        for (int n = 0; n < (int)lines.size(); n++) {
            int x = layout_.textX(k);
            const int y = layout_.textY(k, n);
            for (char c : lines[n]) {
                for (int gy = 0; gy < glyphHeight; gy++)
                    for (int gx = 0; gx < glyphWidth; gx++)
                        if (glyphPixel(c, gx, gy))
                            fill(x + gx * pixel, y + gy * pixel, pixel, right);
                x += glyphAdvance * pixel;
            }
        }
    }

    bool write(const std::string& fileName, const std::vector<PNGText>& texts) const {
        return writePNG(fileName, layout_.width, layout_.height, channels, pixels_.data(), texts);
    }

  private:
    unsigned char* at(int x, int y) { return &pixels_[((size_t)y * layout_.width + x) * channels]; }

    void fill(int x, int y, int side, int right) {
        for (int dy = 0; dy < side; dy++)
            for (int dx = 0; dx < side && x + dx < right; dx++)
                std::memcpy(at(x + dx, y + dy), ink, channels);
    }

    SheetLayout layout_;
    std::vector<unsigned char> pixels_;
};

// Each program's scene into its cell, with its label under it.
static bool drawCells(Sheet& sheet, int width, int height, void (*drawScene)()) {
    std::vector<unsigned char> frame;
    for (int k = 0; k < effectCount(); k++) {
        selectEffect(k + 1);
        drawScene();
        if (!readFrame(width, height, frame))
            return false;
        sheet.placeCell(k, frame);
        sheet.placeLabel(k);
    }
    return true;
}

bool writeContactSheet(const std::string& fileName, int width, int height, void (*drawScene)(),
                       const std::vector<PNGText>& texts) {
    SheetLayout layout = sheetLayout(width, height);
    if (layout.width > largestSide || layout.height > largestSide) {
        std::fprintf(stderr, "a contact sheet of %d x %d pixels is more than %d a side\n",
                     layout.width, layout.height, largestSide);
        return false;
    }
    Sheet sheet(layout);
    const int selected = selectedEffect();
    bool drawn = drawCells(sheet, width, height, drawScene);
    selectEffect(selected);
    return drawn && sheet.write(fileName, texts);
}
