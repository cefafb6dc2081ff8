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

// Deflate's level: 4 is the fastest of zlib's lazy-matching levels. Above
// it a frame of the workbench takes up to three times as long to encode
// for a file at most a percent smaller; below it the files grow by a tenth.
static const int compressionLevel = 4;

static void setTexts(png_structp png, png_infop info, const std::vector<PNGText>& texts) {
    std::vector<png_text> chunks(texts.size());
    for (size_t i = 0; i < texts.size(); i++) {
        chunks[i].compression = PNG_ITXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<char*>(texts[i].keyword.c_str());
        chunks[i].text = const_cast<char*>(texts[i].text.c_str());
        chunks[i].itxt_length = texts[i].text.size();
    }
    png_set_text(png, info, chunks.data(), (int)chunks.size());
}

// Encodes the rows into the open file; false after a libpng error.
static bool encode(FILE* fp, int width, int height, int channels, const unsigned char* rows,
                   const std::vector<PNGText>& texts) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, fp);
    png_set_compression_level(png, compressionLevel);
    png_set_IHDR(png, info, width, height, 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!texts.empty())
        setTexts(png, info, texts);
    png_write_info(png, info);
    for (int y = 0; y < height; y++)
        png_write_row(png, rows + (size_t)y * width * channels);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writePNG(const std::string& fileName, int width, int height, int channels,
              const unsigned char* rows, const std::vector<PNGText>& texts) {
    FileReplacement out(fileName);
    if (!out.file())
        return false;
    if (!encode(out.file(), width, height, channels, rows, texts)) {
        // libpng stops at the first write that fails; errno says why.
        int error = errno;
        std::fprintf(stderr, "cannot write %s: %s\n", fileName.c_str(),
                     std::ferror(out.file()) ? std::strerror(error) : "the PNG encoder failed");
        return false;
    }
    return out.commit();
}
