/*
 * Pixels sit in one array, row after row, three bytes each; text draws its glyphs through fill,
 * which writes through at. The right edge of text is the only one clipped, so the caller keeps
 * everything else inside the picture. charactersIn and wrapWords fit text to a width beforehand.
 */
#include "text/SheetPicture.h"

#include "text/BitmapFont.h"

#include <algorithm>
#include <cstring>

static const unsigned char background[SheetPicture::channels] = {40, 40, 40};
static const unsigned char ink[SheetPicture::channels] = {255, 255, 255};

SheetPicture::SheetPicture(int width, int height)
    : width_(width), height_(height), pixels_((size_t)width * height * channels) {
    for (size_t i = 0; i < pixels_.size(); i++)
        pixels_[i] = background[i % channels];
}

void SheetPicture::fill(int x, int y, int w, int h, const unsigned char rgb[channels]) {
    for (int dy = 0; dy < h; dy++)
        for (int dx = 0; dx < w; dx++)
            std::memcpy(at(x + dx, y + dy), rgb, channels);
}

void SheetPicture::text(int x, int y, int pixel, const std::string& line, int right) {
    for (char c : line) {
        for (int gy = 0; gy < glyphHeight; gy++)
            for (int gx = 0; gx < glyphWidth; gx++) {
                int left = x + gx * pixel;
                // At x 0, pixel 2 and right 15 the second character starts at 12; its second
                // column, at 14, is drawn 1 wide and the later ones are dropped.
                if (glyphPixel(c, gx, gy) && left < right)
                    fill(left, y + gy * pixel, std::min(pixel, right - left), pixel, ink);
            }
        x += glyphAdvance * pixel;
    }
}

int charactersIn(int room) {
    // Two characters need 5 + 1 + 5 = 11: (11 + 1) / 6 gives 2, while a room of 10 gives 1. The
    // minimum of 1 matters to wrapWords, whose breaking loop would not end with a length of 0.
    return std::max(1, (room + glyphAdvance - glyphWidth) / glyphAdvance);
}

std::vector<std::string> wrapWords(const std::string& text, size_t length) {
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
        // The rest of a long word stays in line, where the next word may join it: "abcdefg" at
        // length 3 gives "abc" and "def" and leaves "g".
        while (line.size() > length) {
            lines.push_back(line.substr(0, length));
            line.erase(0, length);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
