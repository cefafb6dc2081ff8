#include "materials/MaterialImage.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

namespace {

const int mebibyte = 1 << 20;
// libpng's limits: a side (its own default), the ancillary chunks it keeps,
// the most one chunk may allocate (its own default; the pixels' chunks are
// streamed, not allocated).
const png_uint_32 largestSide = 1000000;
const png_uint_32 ancillaryChunks = 128;
const png_alloc_size_t largestChunk = 8 * mebibyte;
// A gamma that differs from sRGB's by less than libpng's threshold is sRGB's.
const double sRGBGamma = 1 / 2.2;
const double gammaThreshold = 0.05;
// Enough of a JPEG to hold its frame header behind the usual metadata.
const size_t jpegHeaderBytes = size_t(1) << 20;

std::string mebibytes(double bytes) {
    char text[32];
    snprintf(text, sizeof text, "%.0f MiB", std::ceil(bytes / mebibyte));
    return text;
}

std::string overBudget(double bytes) {
    return "needs " + mebibytes(bytes) + ", more than the loader's budget of " +
           mebibytes((double)mapMemoryBudget);
}

bool checkBudget(double width, double height, int channels, int bytesPerSample,
                 std::string& error) {
    double bytes = width * height * channels * bytesPerSample;
    if (bytes <= (double)mapMemoryBudget)
        return true;
    error = "is " + std::to_string((long)width) + "x" + std::to_string((long)height) +
            ": decoded it " + overBudget(bytes);
    return false;
}

// The file at path, opened only when it is a regular file and without
// blocking: a FIFO or a device where a map is expected would hang open().
FILE* openMapFile(const std::string& path, size_t& size, std::string& error) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        error = std::string("cannot be opened: ") + strerror(errno);
        return nullptr;
    }
    int fd = S_ISREG(info.st_mode) ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (S_ISREG(info.st_mode) && fd < 0) {
        error = std::string("cannot be opened: ") + strerror(errno);
        return nullptr;
    }
    // Checked again on what was opened: the name may have been replaced between.
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            close(fd);
        error = "is not a file";
        return nullptr;
    }
    size = (size_t)info.st_size;
    if (size > mapMemoryBudget) {
        close(fd);
        error = "is " + mebibytes((double)size) + ": it " + overBudget((double)size);
        return nullptr;
    }
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        error = std::string("cannot be opened: ") + strerror(errno);
    }
    return file;
}

bool readBytes(FILE* file, size_t n, std::vector<unsigned char>& bytes) {
    bytes.resize(n);
    bytes.resize(fread(bytes.data(), 1, n, file));
    return !ferror(file);
}

template <size_t N>
bool startsWith(const std::vector<unsigned char>& bytes, const unsigned char (&prefix)[N]) {
    return bytes.size() >= N && std::memcmp(bytes.data(), prefix, N) == 0;
}

unsigned bigEndian16(const unsigned char* p) {
    return (unsigned)p[0] << 8 | p[1];
}

// ------------------------------------------------------------------ PNG

enum class Outcome { decoded, badHeader, badRows, refused };

void onPNGError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void onPNGWarning(png_structp, png_const_charp) {} // what libpng can read past is read past

bool littleEndian() {
    const uint16_t one = 1;
    return *reinterpret_cast<const unsigned char*>(&one) == 1;
}

// What libpng is to make of the file's samples for role (or its alpha
// alone), and whether it refuses the file for it.
bool setTransforms(png_structp png, png_infop info, Role role, bool alphaOnly, MapImage& image,
                   std::string& error) {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    bool colour = (colourType & PNG_COLOR_MASK_COLOR) != 0;
    image.fileBits = depth;
    image.fileAlpha =
        (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    if (role == normalRole && !colour && !alphaOnly) {
        error = "is grey: a normal map needs three channels for a direction";
        return false;
    }
    if (alphaOnly && !image.fileAlpha) {
        error = "has no alpha";
        return false;
    }
    // Palettes, fewer than 8 bits and a transparent colour become samples of 8 bits and alpha.
    png_set_expand(png);
    image.wide = depth == 16 && (role == heightRole || alphaOnly);
    if (depth == 16 && !image.wide)
        png_set_scale_16(png);
    if (image.wide && littleEndian())
        png_set_swap(png);
    if (role != colourRole || alphaOnly)
        return true;
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    double gamma = 0;
    if (!png_get_valid(png, info, PNG_INFO_sRGB) && png_get_gAMA(png, info, &gamma) &&
        std::fabs(gamma / sRGBGamma - 1) > gammaThreshold) {
        png_set_gamma(png, PNG_DEFAULT_sRGB, gamma);
        image.convertedGamma = gamma;
    }
    return true;
}

// Decodes into image through rows, which the caller owns: a longjmp from
// libpng's errors must skip no destructor here.
Outcome readPNG(png_structp png, png_infop info, FILE* file, Role role, bool alphaOnly,
                MapImage& image, std::vector<png_bytep>& rows, std::string& error) {
    volatile Outcome failure = Outcome::badHeader;
    if (setjmp(png_jmpbuf(png)))
        return failure;
    png_init_io(png, file);
    png_set_sig_bytes(png, sizeof pngSignature);
    png_set_user_limits(png, largestSide, largestSide);
    png_set_chunk_cache_max(png, ancillaryChunks);
    png_set_chunk_malloc_max(png, largestChunk);
    // The maps need no text: it is skipped, however large its chunks say they are.
    static const png_byte text[] = "tEXt\0zTXt\0iTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, text, 3);
    png_read_info(png, info);
    if (!setTransforms(png, info, role, alphaOnly, image, error))
        return Outcome::refused;
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.width = (int)png_get_image_width(png, info);
    image.height = (int)png_get_image_height(png, info);
    image.channels = png_get_channels(png, info);
    if (!checkBudget(image.width, image.height, image.channels, image.wide ? 2 : 1, error))
        return Outcome::refused;
    image.allocate(image.width, image.height, image.channels, image.wide);
    rows.resize((size_t)image.height);
    size_t stride = png_get_rowbytes(png, info);
    for (int r = 0; r < image.height; r++)
        rows[r] = image.data.data() + (size_t)(image.height - 1 - r) * stride;
    failure = Outcome::badRows;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return Outcome::decoded;
}

bool decodePNG(FILE* file, Role role, bool alphaOnly, MapImage& image, std::string& error) {
    std::string message;
    std::vector<png_bytep> rows;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, onPNGError, onPNGWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Outcome outcome =
        info ? readPNG(png, info, file, role, alphaOnly, image, rows, error) : Outcome::badHeader;
    png_destroy_read_struct(&png, &info, nullptr);
    if (outcome == Outcome::badHeader)
        error = "is a damaged PNG (libpng: " + (message.empty() ? "out of memory" : message) + ")";
    if (outcome == Outcome::badRows)
        error = "is a damaged or truncated PNG (libpng: " + message + ")";
    return outcome == Outcome::decoded;
}

// ------------------------------------------------------------------ JPEG

// The frame header's word on the JPEG's kind: bits a sample, size, its
// components, whether it is lossless (which TurboJPEG does not decode) and
// whether it is progressive (whose decoding holds every coefficient).
struct JPEGFrame {
    int precision = 0, width = 0, height = 0, components = 0;
    bool lossless = false, progressive = false;
};

bool readJPEGFrame(const std::vector<unsigned char>& bytes, JPEGFrame& frame) {
    size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xff) {
        unsigned marker = bytes[at + 1];
        if (marker == 0xff) { // fill
            at++;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        bool frameMarker =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frameMarker && at + 10 <= bytes.size()) {
            frame.precision = bytes[at + 4];
            frame.height = (int)bigEndian16(&bytes[at + 5]);
            frame.width = (int)bigEndian16(&bytes[at + 7]);
            frame.components = bytes[at + 9];
            frame.lossless = (marker & 3) == 3;
            frame.progressive = (marker & 3) == 2;
            return true;
        }
        if (marker == 0xda || marker == 0xd9)
            return false;
        at += 2 + bigEndian16(&bytes[at + 2]);
    }
    return false;
}

std::string turboError(tjhandle jpeg) {
    return std::string("(TurboJPEG: ") + tjGetErrorStr2(jpeg) + ")";
}

bool decodeJPEGWith(tjhandle jpeg, const std::vector<unsigned char>& file, Role role,
                    MapImage& image, std::string& error) {
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(jpeg, file.data(), (unsigned long)file.size(), &width, &height,
                            &subsampling, &colourspace) != 0) {
        error = "is a damaged JPEG " + turboError(jpeg);
        return false;
    }
    if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK) {
        error = "is a CMYK JPEG, made for print: save it as RGB";
        return false;
    }
    bool grey = colourspace == TJCS_GRAY;
    if (role == normalRole && grey) {
        error = "is grey: a normal map needs three channels for a direction";
        return false;
    }
    int format = role == colourRole ? TJPF_RGBA : grey ? TJPF_GRAY : TJPF_RGB;
    image.width = width;
    image.height = height;
    image.channels = tjPixelSize[format];
    image.fileBits = 8;
    if (!checkBudget(width, height, image.channels, 1, error))
        return false;
    image.allocate(width, height, image.channels, false);
    // A warning (a truncated file, a damaged stream) ends the decoding as an
    // error does; so do more scans than any picture needs, which a damaged
    // or hostile file can repeat for minutes.
    if (tjDecompress2(jpeg, file.data(), (unsigned long)file.size(), image.data.data(), width, 0,
                      height, format,
                      TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
        std::string said = tjGetErrorStr2(jpeg);
        error = said.find("scans") != std::string::npos
                    ? "is a progressive JPEG of more scans than a picture has " + turboError(jpeg)
                    : "is a damaged or truncated JPEG " + turboError(jpeg);
        return false;
    }
    return true;
}

bool decodeJPEG(const std::vector<unsigned char>& file, Role role, bool alphaOnly, MapImage& image,
                std::string& error) {
    JPEGFrame frame;
    if (readJPEGFrame(file, frame) && (frame.precision != 8 || frame.lossless)) {
        error =
            "is a " +
            (frame.lossless ? std::string("lossless") : std::to_string(frame.precision) + "-bit") +
            " JPEG, a kind this loader does not decode: save it as an 8-bit JPEG or a PNG";
        return false;
    }
    // A progressive JPEG's decoding holds two bytes a coefficient, as many as
    // samples at full resolution, before a pixel comes out.
    const int block = 8;
    double coefficients = std::ceil(frame.width / (double)block) * block *
                          std::ceil(frame.height / (double)block) * block * frame.components;
    if (frame.progressive && 2 * coefficients > (double)mapMemoryBudget) {
        error = "is a progressive JPEG of " + std::to_string(frame.width) + "x" +
                std::to_string(frame.height) + ": decoding it " + overBudget(2 * coefficients);
        return false;
    }
    if (alphaOnly) {
        error = "is a JPEG, which has no alpha";
        return false;
    }
    tjhandle jpeg = tjInitDecompress();
    if (!jpeg) {
        error = "cannot be decoded: " + std::string(tjGetErrorStr2(nullptr));
        return false;
    }
    bool decoded = decodeJPEGWith(jpeg, file, role, image, error);
    tjDestroy(jpeg);
    return decoded;
}

bool decodeFile(const std::string& path, Role role, bool alphaOnly, MapImage& image,
                std::string& error) {
    image = MapImage();
    size_t size = 0;
    FILE* file = openMapFile(path, size, error);
    if (!file)
        return false;
    std::vector<unsigned char> head;
    bool decoded = false;
    if (!readBytes(file, sizeof pngSignature, head))
        error = "cannot be read";
    else if (startsWith(head, pngSignature))
        decoded = decodePNG(file, role, alphaOnly, image, error);
    else if (startsWith(head, jpegSignature)) {
        rewind(file);
        std::vector<unsigned char> bytes;
        if (readBytes(file, size, bytes) && bytes.size() == size)
            decoded = decodeJPEG(bytes, role, alphaOnly, image, error);
        else
            error = "cannot be read";
    } else
        error = head.empty() ? "is empty" : "is neither a PNG nor a JPEG file";
    fclose(file);
    if (!decoded)
        image = MapImage();
    return decoded;
}

} // namespace

void MapImage::allocate(int w, int h, int c, bool isWide) {
    width = w;
    height = h;
    channels = c;
    wide = isWide;
    data.resize(samples() * (wide ? 2 : 1));
}

bool decodeMap(const std::string& path, Role role, MapImage& image, std::string& error) {
    return decodeFile(path, role, false, image, error);
}

bool decodeAlpha(const std::string& path, MapImage& image, std::string& error) {
    if (!decodeFile(path, heightRole, true, image, error))
        return false;
    // The alpha is the last channel: kept alone.
    const int c = image.channels, bytes = image.wide ? 2 : 1;
    const size_t pixels = (size_t)image.width * image.height;
    for (size_t p = 0; p < pixels; p++)
        std::memmove(&image.data[p * bytes], &image.data[(p * c + c - 1) * bytes], bytes);
    image.data.resize(pixels * bytes);
    image.channels = 1;
    return true;
}

bool readMapHeader(const std::string& path, MapHeader& header) {
    size_t size = 0;
    std::string error;
    FILE* file = openMapFile(path, size, error);
    if (!file)
        return false;
    std::vector<unsigned char> head;
    bool read = readBytes(file, std::min(size, jpegHeaderBytes), head);
    fclose(file);
    // The header chunk's width, height and bit depth.
    const size_t pngSizeAt = 16, pngBitsAt = 24;
    auto bigEndian31 = [&](size_t at) {
        return (int)std::min<uint32_t>(INT_MAX, (uint32_t)bigEndian16(&head[at]) << 16 |
                                                    bigEndian16(&head[at + 2]));
    };
    if (read && startsWith(head, pngSignature) && head.size() > pngBitsAt) {
        header = {bigEndian31(pngSizeAt), bigEndian31(pngSizeAt + 4), head[pngBitsAt]};
        return true;
    }
    JPEGFrame frame;
    if (read && startsWith(head, jpegSignature) && readJPEGFrame(head, frame)) {
        header = {frame.width, frame.height, frame.precision};
        return true;
    }
    return false;
}
