#include "png/PNGWriter.h"

#include "platform/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <png.h>

// The writer's caller says what failed, in one line: libpng's own message
// ("Write Error") would only come before it.
static void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Encodes the rows into the open file; false after a libpng error.
static bool encode(FILE* fp, int width, int height, int channels, const unsigned char* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, fp);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, width, height, 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++)
        png_write_row(png, rows + (size_t)y * width * channels);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writePNG(const std::string& fileName, int width, int height, int channels,
              const unsigned char* rows) {
    FileReplacement out(fileName);
    if (!out.file())
        return false;
    if (!encode(out.file(), width, height, channels, rows)) {
        // libpng stops at the first write that fails; errno says why.
        int error = errno;
        std::fprintf(stderr, "cannot write %s: %s\n", fileName.c_str(),
                     std::ferror(out.file()) ? std::strerror(error) : "the PNG encoder failed");
        return false;
    }
    return out.commit();
}
