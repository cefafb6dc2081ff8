// The pictures the program composes itself, the contact sheet and the error
// sheet: 8-bit RGB, top row first, on a dark grey, written on in white with
// the program's own font.
#pragma once

#include <string>
#include <vector>

class SheetPicture {
  public:
    static const int channels = 3;

    SheetPicture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    unsigned char* at(int x, int y) { return &pixels_[((size_t)y * width_ + x) * channels]; }
    const unsigned char* data() const { return pixels_.data(); }

    void fill(int x, int y, int w, int h, const unsigned char rgb[channels]);
    // A line of text, its top left corner at (x, y), each font pixel pixel
    // wide, cut at column right.
    void text(int x, int y, int pixel, const std::string& line, int right);

  private:
    int width_, height_;
    std::vector<unsigned char> pixels_;
};

// How many characters fit a line of room font pixels: the last needs no
// space after it.
int charactersIn(int room);

// Words as they fit lines of length characters, a word longer than a line
// broken where the line ends.
std::vector<std::string> wrapWords(const std::string& text, size_t length);
