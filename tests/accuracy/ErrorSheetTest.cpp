// The sheet of heat maps, without a GL: a cell wider than the widest shown
// is shrunk with every sheet pixel the largest error of its block, so that a
// single wrong pixel stays in sight; what the surface does not cover is not
// coloured; the scale runs from no error to its top.
#include "accuracy/ErrorSheet.h"
#include "png/PNGImage.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

Rgb heat(int level) {
    unsigned char rgb[3];
    heatColour(level, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

// The sheet as written, rows top first.
struct Sheet {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

Sheet readSheet(const std::string& file) {
    PNGImage image(file);
    Sheet sheet;
    sheet.width = image.width();
    sheet.height = image.height();
    const int bytes = image.numberOfBitsPerPixel() / 8;
    for (int y = sheet.height - 1; y >= 0; y--)
        for (int x = 0; x < sheet.width; x++) {
            const unsigned char* p = image.data() + ((size_t)y * sheet.width + x) * bytes;
            sheet.pixels.push_back({p[0], p[1], p[2]});
        }
    return sheet;
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    long count = 0;
};

// Where the pixels of colour lie in the rows from y0 to y1.
Box boxOf(const Sheet& sheet, Rgb colour, int y0, int y1) {
    Box box;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < sheet.width; x++)
            if (sheet.at(x, y) == colour) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
                box.count++;
            }
    return box;
}

TEST(ErrorSheet, ShrunkCellsKeepEveryWrongPixelAndColourOnlyTheSurface) {
    // Pictures of 801 by 101 pixels: each sheet pixel stands for a block of 3
    // by 3, the cells 267 by 34 on the sheet.
    const int width = 801, height = 101, shown = 267, shownHeight = 34;
    const size_t n = (size_t)width * height;
    HeatCell wrongPixel{std::vector<unsigned char>(n, 0),
                        std::vector<char>(n, 1),
                        {"7 Parallax occlusion mapping", "head-on"}};
    wrongPixel.errors[(size_t)50 * width + 400] = 40;
    HeatCell uncovered{std::vector<unsigned char>(n, 200), std::vector<char>(n, 0), {"8"}};
    const std::string file =
        (fs::temp_directory_path() / ("errorsheet" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(writeErrorSheet(file, "A sheet", 2, width, height, {wrongPixel, uncovered}));
    Sheet sheet = readSheet(file);
    fs::remove(file);
    // The scale, the only place with errors of 20 levels, lies below the cells.
    Box scale = boxOf(sheet, heat(20), 0, sheet.height);
    ASSERT_GT(scale.count, 0);
    const int cellsEnd = scale.y0;
    Box black = boxOf(sheet, heat(0), 0, cellsEnd);
    EXPECT_EQ(black.x1 - black.x0, shown);
    EXPECT_EQ(black.y1 - black.y0, shownHeight);
    EXPECT_EQ(black.count, (long)shown * shownHeight - 1) << "the uncovered cell was coloured";
    Box wrong = boxOf(sheet, heat(40), 0, cellsEnd);
    ASSERT_EQ(wrong.count, 1) << "the wrong pixel did not survive the shrinking";
    EXPECT_EQ(wrong.x0, black.x0 + 400 / 3);
    EXPECT_EQ(wrong.y0, black.y0 + 50 / 3);

    // The scale: no error at its left end, the top at its right, in one bar.
    Box low = boxOf(sheet, heat(0), cellsEnd, sheet.height);
    EXPECT_EQ(low.y0, scale.y0);
    EXPECT_LT(low.x1, scale.x0);
    int right = sheet.width - 1;
    while (right > 0 && sheet.at(right, scale.y0) == sheet.at(sheet.width - 1, 0))
        right--;
    EXPECT_EQ(sheet.at(right, scale.y0), heat(heatTop)) << "the scale does not reach its top";
}

// Luminance, in hundredths of a level.
int luminance(Rgb c) {
    return 30 * c.r + 59 * c.g + 11 * c.b;
}

TEST(ErrorSheet, TheScaleBrightensFromBlackToWhiteAtEveryLevel) {
    EXPECT_EQ(heat(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(heat(heatTop), (Rgb{255, 255, 255}));
    EXPECT_EQ(heat(heatTop + 100), heat(heatTop));
    EXPECT_EQ(heat(-1), heat(0));
    for (int level = 1; level <= heatTop; level++)
        EXPECT_LT(luminance(heat(level - 1)), luminance(heat(level))) << level;
}

} // namespace
