// PNG files for the loader tests, made with libpng's writer and then, for the
// broken ones, damaged byte by byte.
#pragma once

#include <png.h>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

struct Encoding {
    int width;
    int height;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    // tEXt, gAMA and tIME before the image data and a tEXt after it.
    bool ancillary = false;
    // The writer starts a new IDAT chunk after this many compressed bytes.
    size_t idatSize = 8192;
};

// The picture every fixture shows: sample c of pixel (x, y), y counted from
// the top row of the file. It differs from row to row and from pixel to pixel.
unsigned char patternSample(int x, int y, int c);

Bytes encodePNG(const Encoding& encoding);

// Offset of the first chunk of the given type (its length field), or 0.
size_t chunkOffset(const Bytes& png, const char* type);
int countChunks(const Bytes& png, const char* type);

// One row of the loader table: a file and what loading it must give.
struct LoaderCase {
    const char* name;
    Bytes (*contents)(); // null: the file does not exist
    const char* message; // the exact standard output of the load
    int width;           // the sizes of the result; all 0 for an empty image
    int height;
    int numberOfBitsPerPixel;
};

extern const std::vector<LoaderCase> loaderCases;

bool writeFile(const std::string& fileName, const Bytes& contents);
