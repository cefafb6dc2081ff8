/*
 * Plans a grid from the effect count and the window's size, draws the effects one after another,
 * copies each frame into its cell and writes the whole as a PNG. The order inside the layout
 * matters: the font pixel sets how many characters fit a line, the wrapped lines set the label's
 * height, and that sets the sheet's height.
 */
#include "compare/ContactSheet.h"

#include "effects/Effects.h"
#include "platform/FrameReadback.h"
#include "png/PNGWriter.h"
#include "shaderdev.h"
#include "text/BitmapFont.h"
#include "text/SheetPicture.h"
#include "workbench/Verbs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

static const int gap = 4;                 // pixels
static const int cellWidthPerPixel = 240; // a font pixel grows by one every so many
static const int largestPixel = 4;
static const int margin = 2;      // font pixels around the text
static const int lineSpacing = 3; // font pixels between lines

// How many characters fit a line of the cell.
static int lineLength(const SheetLayout& layout) {
    return charactersIn(layout.cellWidth / layout.pixel - 2 * margin);
}

// Reads only cellWidth and pixel from the layout, so sheetLayout can call it before the other
// sizes are known. k counts from 0, effect numbers from 1.
std::vector<std::string> labelLines(int k, const SheetLayout& layout) {
    return wrapWords(effectLabel(k + 1), (size_t)lineLength(layout));
}

// Twice as many columns as rows, near enough: the eight shipped effects
// four by two, sixteen six by three.
int sheetColumns(int cells) {
    // Finds the smallest number whose square reaches twice the cells: for 8 cells, 3 * 3 is below
    // 16 and 4 * 4 is not, so four. Even 0 cells give one column, so the divisions by columns
    // hold.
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
    // Rounds up, so a part-filled last row counts: 9 effects in 5 columns take (9 + 4) / 5 = 2
    // rows.
    layout.rows = (effectCount() + layout.columns - 1) / layout.columns;
    // A cell 800 pixels wide gives 3. The lower bound of 1 matters for narrow cells, because
    // lineLength divides by this value.
    layout.pixel = std::clamp(cellWidth / cellWidthPerPixel, 1, largestPixel);
    size_t lines = 0;
    for (int k = 0; k < effectCount(); k++)
        lines = std::max(lines, labelLines(k, layout).size());
    // lineHeight includes the spacing below a line. The last line needs none, so one spacing is
    // taken off while the margins above and below are added. The tallest label sets the height for
    // all cells, which keeps the rows even.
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
        : layout_(layout), picture_(layout.width, layout.height) {}

    // Copies row by row because a row of the sheet is longer than a row of the cell. topDown must
    // hold cellHeight rows of cellWidth pixels, top row first, with no padding between them.
    void placeCell(int k, const std::vector<unsigned char>& topDown) {
        const size_t rowBytes = (size_t)layout_.cellWidth * SheetPicture::channels;
        for (int y = 0; y < layout_.cellHeight; y++)
            std::memcpy(picture_.at(layout_.cellX(k), layout_.cellY(k) + y), &topDown[y * rowBytes],
                        rowBytes);
    }

    // The label's text, clipped to the cell's columns.
    void placeLabel(int k) {
        const int right = layout_.cellX(k) + layout_.cellWidth;
        std::vector<std::string> lines = labelLines(k, layout_);
        for (int n = 0; n < (int)lines.size(); n++)
            picture_.text(layout_.textX(k), layout_.textY(k, n), layout_.pixel, lines[n], right);
    }

    bool write(const std::string& fileName, const std::vector<PNGText>& texts) const {
        return writePNG(fileName, layout_.width, layout_.height, SheetPicture::channels,
                        picture_.data(), texts);
    }

  private:
    SheetLayout layout_;
    SheetPicture picture_;
};

// Each program's scene into its cell, with its label under it.
static bool drawCells(Sheet& sheet, int width, int height, void (*drawScene)()) {
    std::vector<unsigned char> frame;
    for (int k = 0; k < effectCount(); k++) {
        selectEffect(k + 1);
        drawScene();
        // Each frame is read back before the next effect is drawn over it. The buffer is kept
        // across the loop and reused.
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
    // Checked before the Sheet is made, so an oversized picture is never allocated.
    if (layout.width > largestSide || layout.height > largestSide) {
        std::fprintf(stderr, "a contact sheet of %d x %d pixels is more than %d a side\n",
                     layout.width, layout.height, largestSide);
        return false;
    }
    Sheet sheet(layout);
    const int selected = selectedEffect();
    bool drawn = drawCells(sheet, width, height, drawScene);
    // Runs before the result is looked at, so the selection comes back after a failed readback
    // too.
    selectEffect(selected);
    return drawn && sheet.write(fileName, texts);
}
