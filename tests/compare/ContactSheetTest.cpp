// The contact sheet in a real GL context, with a scene that shows which
// program is selected as a colour of its own: every cell holds its program's
// frame, every label reads back as its key and name where the layout says,
// the labels fit their cells, and the selection is put back.
#include "compare/ContactSheet.h"
#include "GLTest.h"
#include "effects/Effects.h"
#include "png/PNGImage.h"
#include "shaderdev.h"
#include "text/BitmapFont.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Colour {
    unsigned char r, g, b;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
};

Colour programColour(int k) {
    return {(unsigned char)(30 * (k + 1)), (unsigned char)(200 - 20 * k), 90};
}

const Colour white = {255, 255, 255};

void drawProgramColour() {
    Colour c = programColour(selectedShader);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

// The sheet as written, read back top row first.
class Picture {
  public:
    explicit Picture(const std::string& file) : image_(file) {}
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    Colour at(int x, int y) const {
        const unsigned char* p =
            image_.data() + ((size_t)(image_.height() - 1 - y) * image_.width() + x) * 3;
        return {p[0], p[1], p[2]};
    }

  private:
    PNGImage image_;
};

std::string labelOf(int k) {
    return std::to_string(k + 1) + " " + effectName(k + 1);
}

// The character whose glyph the sheet shows at (x, y), each font pixel
// sampled at its middle; '\0' when none matches.
char readGlyph(const Picture& p, int x, int y, int pixel) {
    for (char c = ' '; c <= '~'; c++) {
        bool same = true;
        for (int gy = 0; gy < glyphHeight && same; gy++)
            for (int gx = 0; gx < glyphWidth && same; gx++)
                same = glyphPixel(c, gx, gy) ==
                       (p.at(x + gx * pixel + pixel / 2, y + gy * pixel + pixel / 2) == white);
        if (same)
            return c;
    }
    return '\0';
}

class ContactSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("rainwright-sheet-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(ContactSheetTest, CellsHoldTheirProgramsAndLabelsReadBackWhereTheLayoutSays) {
    // Window sizes: the fixture's window, a wide and low one, one too narrow
    // for most words, and one too narrow for a single glyph.
    const int sizes[][2] = {{64, 64}, {64, 20}, {17, 30}, {5, 5}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        selectShader(3);
        fs::path file = folder / "sheet.png";
        ASSERT_TRUE(writeContactSheet(file.string(), w, h, drawProgramColour));
        EXPECT_EQ(selectedShader, 2);

        SheetLayout layout = sheetLayout(w, h);
        Picture sheet(file.string());
        ASSERT_EQ(sheet.width(), layout.width);
        ASSERT_EQ(sheet.height(), layout.height);
        for (int k = 0; k < numberOfShaders; k++) {
            SCOPED_TRACE("program " + std::to_string(k + 1));
            const int x0 = layout.cellX(k), y0 = layout.cellY(k);
            int wrong = 0;
            for (int y = y0; y < y0 + h; y++)
                for (int x = x0; x < x0 + w; x++)
                    wrong += !(sheet.at(x, y) == programColour(k));
            EXPECT_EQ(wrong, 0) << "pixels of the cell not its program's";

            std::vector<std::string> lines = labelLines(k, layout);
            const int pixel = layout.pixel;
            const int advance = glyphAdvance * pixel;
            for (int n = 0; n < (int)lines.size(); n++)
                for (int j = 0; j < (int)lines[n].size(); j++) {
                    int x = layout.textX(k) + j * advance;
                    if (x + glyphWidth * pixel > x0 + w)
                        continue; // clipped by the cell's edge
                    EXPECT_EQ(readGlyph(sheet, x, layout.textY(k, n), pixel), lines[n][j])
                        << "line " << n << ", character " << j;
                }
            // Nothing is drawn in the gap right of the cell.
            for (int y = y0; y < y0 + h + layout.labelHeight; y++)
                for (int x = x0 + w; x < x0 + w + layout.gap; x++)
                    ASSERT_FALSE(sheet.at(x, y) == white) << "ink at " << x << ", " << y;
        }
    }
}

TEST(ContactSheetLayout, LabelsKeepEveryCharacterAndFitTheirCells) {
    const int widths[] = {5, 17, 64, 200, 560, 1000};
    for (int w : widths) {
        SheetLayout layout = sheetLayout(w, 10);
        const int room = w - 2 * (layout.textX(0) - layout.cellX(0));
        for (int k = 0; k < numberOfShaders; k++) {
            SCOPED_TRACE("width " + std::to_string(w) + ", program " + std::to_string(k + 1));
            std::vector<std::string> lines = labelLines(k, layout);
            ASSERT_FALSE(lines.empty());
            EXPECT_LE((int)lines.size() * layout.lineHeight(), layout.labelHeight);
            std::string joined, label = labelOf(k);
            for (const std::string& line : lines) {
                int drawn =
                    ((int)line.size() * glyphAdvance - (glyphAdvance - glyphWidth)) * layout.pixel;
                EXPECT_TRUE(drawn <= room || line.size() == 1) << "'" << line << "' overflows";
                EXPECT_NE(line.front(), ' ');
                EXPECT_NE(line.back(), ' ');
                joined += line;
            }
            for (std::string* text : {&joined, &label})
                text->erase(std::remove(text->begin(), text->end(), ' '), text->end());
            EXPECT_EQ(joined, label);
            // A break falls between words unless a word is longer than a line.
            size_t longest = 0;
            for (const std::string& line : lines)
                longest = std::max(longest, line.size());
            std::istringstream words(labelOf(k));
            for (std::string word; words >> word;) {
                if (word.size() > longest)
                    continue;
                bool whole = false;
                for (const std::string& line : lines)
                    whole = whole || (" " + line + " ").find(" " + word + " ") != std::string::npos;
                EXPECT_TRUE(whole) << "'" << word << "' was broken";
            }
        }
        // A wide cell takes the label on one line with larger letters.
        if (w >= 1000) {
            EXPECT_GT(layout.pixel, 1);
            EXPECT_EQ(labelLines(0, layout).size(), 1u);
        }
    }
}

// A label exactly as wide as its cell's room stays on one line; a pixel less
// of room breaks it.
TEST(ContactSheetLayout, ALabelThatExactlyFillsItsLineStaysOnIt) {
    const int margin = 2; // font pixels each side of the text
    for (int k : {0, numberOfShaders - 1}) {
        const int characters = (int)labelOf(k).size();
        for (int pixel = 1; pixel <= 2; pixel++) {
            const int fits =
                (characters * glyphAdvance - (glyphAdvance - glyphWidth) + 2 * margin) * pixel;
            SheetLayout exact = sheetLayout(fits, 10);
            if (exact.pixel != pixel)
                continue;
            SCOPED_TRACE("program " + std::to_string(k + 1) + ", " + std::to_string(fits) +
                         " pixels wide");
            EXPECT_EQ(labelLines(k, exact), std::vector<std::string>{labelOf(k)});
            SheetLayout narrower = sheetLayout(fits - pixel, 10);
            ASSERT_EQ(narrower.pixel, pixel);
            EXPECT_GT(labelLines(k, narrower).size(), 1u);
        }
    }
}

TEST_F(ContactSheetTest, SheetLargerThanAPictureMayBeIsRefusedAndNothingWritten) {
    fs::path file = folder / "huge.png";
    testing::internal::CaptureStderr();
    bool written = writeContactSheet(file.string(), 5000, 10, drawProgramColour);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(written);
    EXPECT_NE(said.find("more than 16384 a side"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
