// libFuzzer target: any bytes, loaded as a PNG file, give either an empty
// image or a buffer of exactly width x height pixels of 3 or 4 bytes.
#include "png/PNGImage.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// The loader takes a file name: each input goes into one in-memory file,
// opened afresh by name through /proc.
static int inputFile() {
    static int fd = memfd_create("fuzz_pngimage", 0);
    return fd;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = inputFile();
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != (ssize_t)size)
        __builtin_trap();

    PNGImage image("/proc/self/fd/" + std::to_string(fd));
    if (image.data() == nullptr) {
        if (image.width() != 0 || image.height() != 0 || image.numberOfBitsPerPixel() != 0)
            __builtin_trap();
        return 0;
    }
    int bits = image.numberOfBitsPerPixel();
    if ((bits != 24 && bits != 32) || image.width() <= 0 || image.height() <= 0)
        __builtin_trap();
    // Touch every byte of the buffer: AddressSanitizer reports one that is short.
    size_t bytes = (size_t)image.width() * image.height() * (bits / 8);
    volatile unsigned char sum = 0;
    for (size_t i = 0; i < bytes; i++)
        sum = sum + image.data()[i];
    return 0;
}
