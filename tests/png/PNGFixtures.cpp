#include "PNGFixtures.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <zlib.h>

unsigned char patternSample(int x, int y, int c) {
    return (unsigned char)(x * 7 + y * 31 + c * 101 + 13);
}

static void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

static void flushNothing(png_structp) {}

static int channelsOf(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    default:
        return 1;
    }
}

static void setAncillaryBeforeImage(png_structp png, png_infop info) {
    png_set_gAMA(png, info, 1.0 / 2.2);
    png_time stamp = {2024, 5, 6, 7, 8, 9};
    png_set_tIME(png, info, &stamp);
    png_text text = {};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("before the image data");
    png_set_text(png, info, &text, 1);
}

static void setAncillaryAfterImage(png_structp png, png_infop info) {
    png_text text = {};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Title");
    text.text = const_cast<char*>("after the image data");
    png_set_text(png, info, &text, 1);
}

// No error return point is set: a writer error aborts the test process after
// libpng has printed its message, so nothing here is jumped over.
Bytes encodePNG(const Encoding& e) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_compression_buffer_size(png, e.idatSize);
    png_set_IHDR(png, info, e.width, e.height, e.bitDepth, e.colorType,
                 e.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    if (e.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 256; i++)
            palette[i] = {(png_byte)i, (png_byte)(255 - i), (png_byte)(i / 2)};
        png_set_PLTE(png, info, palette, 256);
    }
    if (e.ancillary)
        setAncillaryBeforeImage(png, info);
    png_write_info(png, info);

    int samplesPerRow = e.width * channelsOf(e.colorType);
    int bytesPerSample = e.bitDepth / 8;
    Bytes pixels((size_t)samplesPerRow * bytesPerSample * e.height);
    std::vector<png_bytep> rows(e.height);
    for (int y = 0; y < e.height; y++) {
        rows[y] = &pixels[(size_t)y * samplesPerRow * bytesPerSample];
        for (int s = 0; s < samplesPerRow; s++) {
            int channels = channelsOf(e.colorType);
            for (int b = 0; b < bytesPerSample; b++)
                rows[y][s * bytesPerSample + b] = patternSample(s / channels, y, s % channels + b);
        }
    }
    png_write_image(png, rows.data());
    if (e.ancillary)
        setAncillaryAfterImage(png, info);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

static uint32_t readBigEndian(const Bytes& png, size_t offset) {
    return (uint32_t)png[offset] << 24 | (uint32_t)png[offset + 1] << 16 |
           (uint32_t)png[offset + 2] << 8 | png[offset + 3];
}

static void writeBigEndian(Bytes& png, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; i++)
        png[offset + i] = (unsigned char)(value >> (24 - 8 * i));
}

static const size_t signatureSize = 8;
static const size_t chunkFrameSize = 12; // length, type and CRC

static bool chunkTypeIs(const Bytes& png, size_t offset, const char* type) {
    return memcmp(&png[offset + 4], type, 4) == 0;
}

static size_t nextChunk(const Bytes& png, size_t offset) {
    return offset + chunkFrameSize + readBigEndian(png, offset);
}

size_t chunkOffset(const Bytes& png, const char* type) {
    for (size_t offset = signatureSize; offset + 8 <= png.size(); offset = nextChunk(png, offset)) {
        if (chunkTypeIs(png, offset, type))
            return offset;
    }
    return 0;
}

int countChunks(const Bytes& png, const char* type) {
    int count = 0;
    for (size_t offset = signatureSize; offset + 8 <= png.size(); offset = nextChunk(png, offset))
        count += chunkTypeIs(png, offset, type);
    return count;
}

// The same file with other dimensions in its header, and a header CRC that
// matches them, so that libpng takes them at their word.
static Bytes withHeaderSize(Bytes png, uint32_t width, uint32_t height) {
    const size_t ihdr = signatureSize;
    const size_t ihdrDataSize = 13;
    writeBigEndian(png, ihdr + 8, width);
    writeBigEndian(png, ihdr + 12, height);
    uint32_t crc = crc32(0, &png[ihdr + 4], 4 + ihdrDataSize);
    writeBigEndian(png, ihdr + 8 + ihdrDataSize, crc);
    return png;
}

// The same file with an empty chunk of the given type before its first IDAT.
static Bytes withEmptyChunkBeforeImageData(Bytes png, const char* type) {
    Bytes chunk(chunkFrameSize);
    memcpy(&chunk[4], type, 4);
    writeBigEndian(chunk, 8, crc32(0, &chunk[4], 4));
    png.insert(png.begin() + chunkOffset(png, "IDAT"), chunk.begin(), chunk.end());
    return png;
}

static Bytes truncatedAt(Bytes png, size_t size) {
    png.resize(size);
    return png;
}

static Bytes smallRGB() {
    return encodePNG({16, 16});
}

static const char* const notOpened = "File could not be opened.";
static const char* const notPNG = "File is not a valid png file";
static const char* const decodingError = "setjmp failed for file";
static const char* const badDepth = "File has an unsupported bit depth. The bit depth must be 8.";
static const char* const badType =
    "File has an unsupported color type. RGB and RGBA images are supported.";

const std::vector<LoaderCase> loaderCases = {
    // Decoded images.
    {"rgb_1x1",
     +[] {
         return encodePNG({1, 1});
     },
     "", 1, 1, 24},
    {"rgba_3x2",
     +[] {
         return encodePNG({3, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA});
     },
     "", 3, 2, 32},
    {"rgb_width1",
     +[] {
         return encodePNG({1, 3});
     },
     "", 1, 3, 24},
    {"rgb_width3",
     +[] {
         return encodePNG({3, 3});
     },
     "", 3, 3, 24},
    {"rgb_width5",
     +[] {
         return encodePNG({5, 3});
     },
     "", 5, 3, 24},
    {"rgb_interlaced",
     +[] {
         return encodePNG({9, 9, 8, PNG_COLOR_TYPE_RGB, true});
     },
     "", 9, 9, 24},
    {"rgba_ancillary_several_idat",
     +[] {
         return encodePNG({16, 16, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, true, 64});
     },
     "", 16, 16, 32},
    // libpng reads no bytes at all for the empty chunk: that is no short read.
    {"rgb_empty_text_chunk", +[] { return withEmptyChunkBeforeImageData(smallRGB(), "tEXt"); }, "",
     16, 16, 24},
    {"rgb_20000x1",
     +[] {
         return encodePNG({20000, 1});
     },
     "", 20000, 1, 24},
    {"rgb_1x20000",
     +[] {
         return encodePNG({1, 20000});
     },
     "", 1, 20000, 24},

    // Valid files of a kind the loader refuses after decoding them.
    {"rgb_16bit",
     +[] {
         return encodePNG({2, 2, 16});
     },
     badDepth, 0, 0, 0},
    {"palette",
     +[] {
         return encodePNG({2, 2, 8, PNG_COLOR_TYPE_PALETTE});
     },
     badType, 0, 0, 0},
    {"grey",
     +[] {
         return encodePNG({2, 2, 8, PNG_COLOR_TYPE_GRAY});
     },
     badType, 0, 0, 0},
    {"grey_alpha",
     +[] {
         return encodePNG({2, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA});
     },
     badType, 0, 0, 0},

    // Files that are not PNG files at all.
    {"missing", nullptr, notOpened, 0, 0, 0},
    {"empty", +[] { return Bytes(); }, notPNG, 0, 0, 0},
    {"three_bytes", +[] { return truncatedAt(smallRGB(), 3); }, notPNG, 0, 0, 0},
    {"first_byte_zero",
     +[] {
         Bytes png = smallRGB();
         png[0] = 0;
         return png;
     },
     notPNG, 0, 0, 0},
    {"wrong_signature", +[] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}; }, notPNG, 0,
     0, 0},

    // Damaged PNG files: libpng rejects them after the first four bytes.
    {"signature_tail_damaged",
     +[] {
         Bytes png = smallRGB();
         png[4] = '\n';
         return png;
     },
     decodingError, 0, 0, 0},
    {"bad_crc",
     +[] {
         Bytes png = smallRGB();
         size_t idat = chunkOffset(png, "IDAT");
         png[idat + 8 + readBigEndian(png, idat) + 3] ^= 0xff;
         return png;
     },
     decodingError, 0, 0, 0},
    {"truncated_after_signature", +[] { return truncatedAt(smallRGB(), signatureSize); },
     decodingError, 0, 0, 0},
    {"truncated_in_image_data",
     +[] {
         Bytes png = smallRGB();
         size_t idat = chunkOffset(png, "IDAT");
         return truncatedAt(png, idat + 8 + readBigEndian(png, idat) / 2);
     },
     decodingError, 0, 0, 0},
    {"truncated_after_text",
     +[] {
         Bytes png = encodePNG({16, 16, 8, PNG_COLOR_TYPE_RGB, false, true});
         return truncatedAt(png, chunkOffset(png, "IDAT"));
     },
     decodingError, 0, 0, 0},
    {"header_larger_than_data",
     +[] {
         return withHeaderSize(encodePNG({1, 1}), 1000, 1000);
     },
     decodingError, 0, 0, 0},

    // Tiny files whose headers claim more memory than any texture needs.
    {"huge_100000",
     +[] {
         return withHeaderSize(encodePNG({1, 1}), 100000, 100000);
     },
     decodingError, 0, 0, 0},
    {"huge_1000000",
     +[] {
         return withHeaderSize(encodePNG({1, 1}), 1000000, 1000000);
     },
     decodingError, 0, 0, 0},
    {"huge_2pow31_minus1",
     +[] {
         return withHeaderSize(encodePNG({1, 1}), 0x7fffffff, 0x7fffffff);
     },
     decodingError, 0, 0, 0},
    {"huge_rgba_16384",
     +[] {
         return withHeaderSize(encodePNG({1, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA}), 16384, 16384);
     },
     decodingError, 0, 0, 0},
};

bool writeFile(const std::string& fileName, const Bytes& contents) {
    FILE* fp = fopen(fileName.c_str(), "wb");
    if (fp == nullptr)
        return false;
    bool written = fwrite(contents.data(), 1, contents.size(), fp) == contents.size();
    return fclose(fp) == 0 && written;
}
