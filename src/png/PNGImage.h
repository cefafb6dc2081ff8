// An 8-bit RGB or RGBA PNG file decoded into a bottom-up pixel buffer.
#pragma once

#include <cstdio>
#include <png.h>
#include <string>

class PNGImage {
  public:
    // Loads the file; on any failure prints one message and stays empty.
    explicit PNGImage(const std::string& aFileName);
    virtual ~PNGImage();

    virtual int width() const { return width_; }
    virtual int height() const { return height_; }
    virtual int numberOfBitsPerPixel() const { return numberOfBitsPerPixel_; }
    virtual const unsigned char* data() const { return data_; }
    virtual unsigned char* data() { return data_; }
    // Frees the pixels; the sizes keep their values.
    virtual void release();

    PNGImage(const PNGImage&) = delete;
    PNGImage& operator=(const PNGImage&) = delete;

  private:
    int width_;
    int height_;
    int numberOfBitsPerPixel_;
    unsigned char* data_;
};

// Whether the stream starts with the PNG signature; consumes four bytes.
bool isValidPNGFile(FILE* fp);

// libpng's read callback: reads from the FILE* held as the I/O pointer.
void user_read_data(png_structp png_ptr, png_bytep data, png_size_t length);
