// Writes 8-bit RGB or RGBA pixels as a PNG file, the same bytes for the same
// pixels on every run: no time stamp, fixed compression settings.
#pragma once

#include <string>
#include <vector>

// A text chunk: written as iTXt, uncompressed, before the pixels, so that a
// reader finds it without decoding them; the text is UTF-8.
struct PNGText {
    std::string keyword; // 1 to 79 Latin-1 characters
    std::string text;
};

// rows[0] is the top row of the picture; channels is 3 (RGB) or 4 (RGBA).
// Returns false, after a message on standard error, when the file cannot be written.
bool writePNG(const std::string& fileName, int width, int height, int channels,
              const unsigned char* rows, const std::vector<PNGText>& texts = {});
