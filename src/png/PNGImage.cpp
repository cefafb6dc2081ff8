#include "png/PNGImage.h"

#include "platform/RegularFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

// libpng 1.6 accepts headers of up to a million by a million pixels and
// allocates every row before it decodes one, so a tiny hostile file could ask
// for terabytes. Every byte libpng requests for one image counts against this
// budget, freed or not, so it bounds what libpng ever holds; our own copy of
// the pixels is no larger, so a load holds at most about twice this at once.
static const size_t decoderMemoryBudget = 256u << 20;

static const int signatureBytesChecked = 4;

// Messages carry no line end, so they must be flushed to show at once.
static void report(const char* message) {
    printf("%s", message);
    fflush(stdout);
}

// libpng's allocator for one image: counts every request against the budget
// and refuses the one that would exceed it, which libpng reports as a decoding
// error. Blocks are plain malloc blocks, freed by libpng's default free.
static png_voidp budgetedMalloc(png_structp png_ptr, png_alloc_size_t size) {
    size_t* allocated = static_cast<size_t*>(png_get_mem_ptr(png_ptr));
    if (size > decoderMemoryBudget - *allocated)
        return nullptr;
    *allocated += size;
    return malloc(size);
}

bool isValidPNGFile(FILE* fp) {
    png_byte buf[signatureBytesChecked];
    for (int i = 0; i < signatureBytesChecked; i++) {
        buf[i] = (png_byte)getc(fp);
        if (buf[i] == 0)
            return false;
    }
    return png_sig_cmp(buf, 0, signatureBytesChecked) == 0;
}

// A short read is an error: otherwise libpng decodes whatever its buffer held
// before, and on some truncated files it never reaches the end.
void user_read_data(png_structp png_ptr, png_bytep data, png_size_t length) {
    FILE* fp = static_cast<FILE*>(png_get_io_ptr(png_ptr));
    if (fread(data, 1, length, fp) != length)
        png_error(png_ptr, "Read Error");
}

// Decodes the whole image into libpng's rows; false after a decoding error.
// Holds the error return point, so nothing here may have a destructor; the
// calls made after it returns (accessors, destruction) raise no libpng error.
static bool readWholeImage(png_structp png_ptr, png_infop info_ptr, FILE* fp, size_t* allocated) {
    if (setjmp(png_jmpbuf(png_ptr)))
        return false;
    png_set_mem_fn(png_ptr, allocated, budgetedMalloc, nullptr);
    png_set_read_fn(png_ptr, fp, user_read_data);
    png_init_io(png_ptr, fp);
    png_set_sig_bytes(png_ptr, signatureBytesChecked);
    png_read_png(png_ptr, info_ptr, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

static void closeDecoder(FILE* fp, png_structp png_ptr, png_infop info_ptr) {
    fclose(fp);
    png_destroy_info_struct(png_ptr, &info_ptr);
    png_destroy_read_struct(&png_ptr, nullptr, nullptr);
}

// A stream on the file when it is a regular one: a FIFO or a device in its
// place cannot be opened.
static FILE* openImageFile(const std::string& fileName) {
    int fd = openRegularFile(fileName.c_str());
    FILE* fp = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (fd >= 0 && fp == nullptr)
        close(fd);
    return fp;
}

PNGImage::PNGImage(const std::string& aFileName)
    : width_(0), height_(0), numberOfBitsPerPixel_(0), data_(nullptr) {
    FILE* fp = openImageFile(aFileName);
    if (fp == nullptr) {
        report("File could not be opened.");
        return;
    }
    if (!isValidPNGFile(fp)) {
        fclose(fp);
        report("File is not a valid png file");
        return;
    }
    png_structp png_ptr = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png_ptr == nullptr) {
        fclose(fp);
        report("png_create_read_struct failed for file");
        return;
    }
    png_infop info_ptr = png_create_info_struct(png_ptr);
    if (info_ptr == nullptr) {
        png_destroy_read_struct(&png_ptr, nullptr, nullptr);
        fclose(fp);
        report("png_create_info_struct failed for file");
        return;
    }
    size_t allocated = 0;
    if (!readWholeImage(png_ptr, info_ptr, fp, &allocated)) {
        png_destroy_read_struct(&png_ptr, &info_ptr, nullptr);
        fclose(fp);
        report("setjmp failed for file");
        return;
    }

    png_uint_32 width = png_get_image_width(png_ptr, info_ptr);
    png_uint_32 height = png_get_image_height(png_ptr, info_ptr);
    if (png_get_bit_depth(png_ptr, info_ptr) != 8) {
        closeDecoder(fp, png_ptr, info_ptr);
        report("File has an unsupported bit depth. The bit depth must be 8.");
        return;
    }
    png_byte colorType = png_get_color_type(png_ptr, info_ptr);
    if (colorType != PNG_COLOR_TYPE_RGB && colorType != PNG_COLOR_TYPE_RGB_ALPHA) {
        closeDecoder(fp, png_ptr, info_ptr);
        report("File has an unsupported color type. RGB and RGBA images are supported.");
        return;
    }

    int bytesPerPixel = colorType == PNG_COLOR_TYPE_RGB ? 3 : 4;
    size_t stride = (size_t)bytesPerPixel * width;
    unsigned char* buffer = nullptr;
    if (height <= SIZE_MAX / stride)
        buffer = new (std::nothrow) unsigned char[stride * height];
    if (buffer == nullptr) {
        closeDecoder(fp, png_ptr, info_ptr);
        throw std::bad_alloc();
    }
    // The file stores the top row first; the buffer holds the bottom row first.
    png_bytepp rows = png_get_rows(png_ptr, info_ptr);
    for (png_uint_32 i = 0; i < height; i++) {
        size_t row = height - i - 1;
        memcpy(buffer + stride * row, rows[i], stride);
    }

    width_ = (int)width;
    height_ = (int)height;
    numberOfBitsPerPixel_ = 8 * bytesPerPixel;
    data_ = buffer;
    closeDecoder(fp, png_ptr, info_ptr);
}

PNGImage::~PNGImage() {
    delete[] data_;
}

void PNGImage::release() {
    delete[] data_;
    data_ = nullptr;
}
