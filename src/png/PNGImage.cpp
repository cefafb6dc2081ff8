#include "png/PNGImage.h"

PNGImage::PNGImage(const std::string& /*aFileName*/)
    : width_(0), height_(0), numberOfBitsPerPixel_(0), data_(nullptr) {}

PNGImage::~PNGImage() { delete[] data_; }

void PNGImage::release() {
    delete[] data_;
    data_ = nullptr;
}

bool isValidPNGFile(FILE* /*fp*/) { return false; }

void user_read_data(png_structp /*png_ptr*/, png_bytep /*data*/, png_size_t /*length*/) {}
