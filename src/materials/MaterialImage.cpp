#include "materials/MaterialImage.h"

#include "platform/RowBands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <sys/stat.h>
#include <turbojpeg.h>

namespace {

const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const unsigned char jpegSignature[3] = {0xff, 0xd8, 0xff};
// Where the header chunk that starts every PNG keeps the bit depth.
const size_t pngBitDepthOffset = 24;
const int mebibyte = 1 << 20;

std::string mebibytes(double bytes) {
    char text[32];
    snprintf(text, sizeof text, "%.0f MiB", std::ceil(bytes / mebibyte));
    return text;
}

std::string overBudget(double bytes) {
    return "needs " + mebibytes(bytes) + ", more than the loader's budget of " +
           mebibytes((double)mapMemoryBudget);
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        error = std::string("cannot be opened: ") + strerror(errno);
        return false;
    }
    struct stat info;
    bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    if (!regular || (size_t)info.st_size > mapMemoryBudget) {
        fclose(file);
        error = !regular ? "is not a file"
                         : "is " + mebibytes((double)info.st_size) + ": it " +
                               overBudget((double)info.st_size);
        return false;
    }
    bytes.resize((size_t)info.st_size);
    size_t read = fread(bytes.data(), 1, bytes.size(), file);
    bool failed = ferror(file) != 0;
    fclose(file);
    if (failed || read != bytes.size()) {
        error = "cannot be read";
        return false;
    }
    return true;
}

bool startsWith(const std::vector<unsigned char>& bytes, const unsigned char* prefix, size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), prefix, n) == 0;
}

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// The PNG without its colour-space chunks, whose gamma libpng would apply to
// data. A chunk that runs past the end is left for libpng to find.
std::vector<unsigned char> withoutColourSpace(const std::vector<unsigned char>& png) {
    static const char* const dropped[] = {"gAMA", "cHRM", "sRGB", "iCCP"};
    std::vector<unsigned char> kept(png.begin(), png.begin() + sizeof pngSignature);
    size_t at = sizeof pngSignature;
    while (at + 12 <= png.size()) {
        size_t length = bigEndian32(&png[at]);
        if (length > png.size() - at - 12)
            break;
        const char* type = reinterpret_cast<const char*>(&png[at + 4]);
        bool drop = std::any_of(std::begin(dropped), std::end(dropped), [type](const char* name) {
            return std::memcmp(type, name, 4) == 0;
        });
        if (!drop)
            kept.insert(kept.end(), png.begin() + at, png.begin() + at + length + 12);
        at += length + 12;
    }
    kept.insert(kept.end(), png.begin() + at, png.end());
    return kept;
}

bool checkBudget(int width, int height, int channels, int bytesPerSample, std::string& error) {
    double bytes = (double)width * height * channels * bytesPerSample;
    if (bytes <= (double)mapMemoryBudget)
        return true;
    error = "is " + std::to_string(width) + "x" + std::to_string(height) + ": decoded it " +
            overBudget(bytes);
    return false;
}

// Heights are one channel: a colour file serves only when it is grey in every pixel.
bool collapseToGrey(MapImage& image, std::string& error) {
    const int c = image.channels, bytes = image.wide ? 2 : 1;
    const size_t pixels = (size_t)image.width * image.height;
    const unsigned char* in = image.data.data();
    for (size_t p = 0; p < pixels; p++) {
        const unsigned char* px = in + p * c * bytes;
        if (c >= 3 && (std::memcmp(px, px + bytes, bytes) != 0 ||
                       std::memcmp(px, px + 2 * bytes, bytes) != 0)) {
            error = "is in colour (its red, green and blue differ): a height map is grey";
            return false;
        }
        bool opaque = c % 2 == 1 ||
                      (image.wide ? image.wideSamples()[p * c + c - 1] == 65535 : px[c - 1] == 255);
        if (!opaque) {
            error = "has transparent pixels, which have no height";
            return false;
        }
    }
    Pixels grey(pixels * bytes);
    for (size_t p = 0; p < pixels; p++)
        std::memcpy(&grey[p * bytes], in + p * c * bytes, bytes);
    image.data.swap(grey);
    image.channels = 1;
    return true;
}

// Keeps the first `keep` channels of every pixel, or only the last when keep is 0.
void keepChannels(MapImage& image, int keep) {
    const int c = image.channels, bytes = image.wide ? 2 : 1, out = keep == 0 ? 1 : keep;
    const int first = keep == 0 ? c - 1 : 0;
    const size_t pixels = (size_t)image.width * image.height;
    for (size_t p = 0; p < pixels; p++)
        std::memmove(&image.data[p * out * bytes], &image.data[(p * c + first) * bytes],
                     out * bytes);
    image.data.resize(pixels * out * bytes);
    image.channels = out;
}

// The simplified API's format for the role, given the file's own.
png_uint_32 pngFormatFor(MapRole role, png_uint_32 file) {
    const png_uint_32 alpha = file & PNG_FORMAT_FLAG_ALPHA, linear = file & PNG_FORMAT_FLAG_LINEAR;
    switch (role) {
    case MapRole::colour:
        return PNG_FORMAT_RGBA;
    case MapRole::height:
        return (file & PNG_FORMAT_FLAG_COLOR) | alpha | linear;
    case MapRole::normal:
        return PNG_FORMAT_FLAG_COLOR | alpha;
    case MapRole::alphaHeight:
        return PNG_FORMAT_RGBA | linear;
    }
    return 0;
}

bool decodePNG(const std::vector<unsigned char>& file, MapRole role, MapImage& image,
               std::string& error) {
    bool data = role == MapRole::height || role == MapRole::normal;
    const std::vector<unsigned char> bytes = data ? withoutColourSpace(file) : file;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("is a damaged PNG (libpng: ") + png.message + ")";
        png_image_free(&png);
        return false;
    }
    if (role == MapRole::normal && !(png.format & PNG_FORMAT_FLAG_COLOR)) {
        png_image_free(&png);
        error = "is grey: a normal map needs three channels for a direction";
        return false;
    }
    image.width = (int)png.width;
    image.height = (int)png.height;
    image.fileBits = file.size() > pngBitDepthOffset ? file[pngBitDepthOffset] : 0;
    image.fileAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Colour of 16 bits without a word on its encoding is sRGB, as editors write it.
    if (role == MapRole::colour)
        png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    png.format = pngFormatFor(role, png.format);
    image.channels = (int)PNG_IMAGE_SAMPLE_CHANNELS(png.format);
    image.wide = PNG_IMAGE_SAMPLE_COMPONENT_SIZE(png.format) == 2;
    if (!checkBudget(image.width, image.height, image.channels, image.wide ? 2 : 1, error)) {
        png_image_free(&png);
        return false;
    }
    image.data.resize(PNG_IMAGE_SIZE(png));
    // A negative stride stores the bottom row first.
    png_int_32 stride = -(png_int_32)PNG_IMAGE_ROW_STRIDE(png);
    if (!png_image_finish_read(&png, nullptr, image.data.data(), stride, nullptr)) {
        error = std::string("is a damaged or truncated PNG (libpng: ") + png.message + ")";
        png_image_free(&png);
        return false;
    }
    return true;
}

// TurboJPEG's last word on what went wrong.
std::string turboError(tjhandle jpeg) {
    return std::string("(TurboJPEG: ") + tjGetErrorStr2(jpeg) + ")";
}

bool decodeJPEGWith(tjhandle jpeg, const std::vector<unsigned char>& file, MapRole role,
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
    if (role == MapRole::normal && grey) {
        error = "is grey: a normal map needs three channels for a direction";
        return false;
    }
    if (role == MapRole::alphaHeight) {
        error = "is a JPEG, which has no alpha";
        return false;
    }
    int format = role == MapRole::colour ? TJPF_RGBA : grey ? TJPF_GRAY : TJPF_RGB;
    image.width = width;
    image.height = height;
    image.channels = tjPixelSize[format];
    image.wide = false;
    image.fileBits = 8;
    image.fileAlpha = false;
    if (!checkBudget(width, height, image.channels, 1, error))
        return false;
    image.data.resize(image.samples());
    // A warning (a truncated file, a damaged stream) ends the decoding as an error does.
    if (tjDecompress2(jpeg, file.data(), (unsigned long)file.size(), image.data.data(), width, 0,
                      height, format, TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING) != 0) {
        error = "is a damaged or truncated JPEG " + turboError(jpeg);
        return false;
    }
    return true;
}

bool decodeJPEG(const std::vector<unsigned char>& file, MapRole role, MapImage& image,
                std::string& error) {
    tjhandle jpeg = tjInitDecompress();
    if (!jpeg) {
        error = "cannot be decoded: " + std::string(tjGetErrorStr2(nullptr));
        return false;
    }
    bool decoded = decodeJPEGWith(jpeg, file, role, image, error);
    tjDestroy(jpeg);
    return decoded;
}

// A tent filter's taps for one axis, wrapping: target i takes the sum of
// weight[k] * source[index[k]] over k from first[i] to first[i + 1] - 1.
struct Taps {
    std::vector<int> first, index;
    std::vector<float> weight;
};

Taps tentTaps(int from, int to) {
    Taps taps;
    double scale = (double)from / to, radius = std::max(1.0, scale);
    for (int i = 0; i < to; i++) {
        taps.first.push_back((int)taps.index.size());
        double centre = (i + 0.5) * scale - 0.5, sum = 0.0;
        size_t start = taps.weight.size();
        for (int k = (int)std::ceil(centre - radius); k <= (int)std::floor(centre + radius); k++) {
            double w = 1.0 - std::fabs(k - centre) / radius;
            if (w <= 0.0)
                continue;
            taps.index.push_back(((k % from) + from) % from);
            taps.weight.push_back((float)w);
            sum += w;
        }
        for (size_t k = start; k < taps.weight.size(); k++)
            taps.weight[k] = (float)(taps.weight[k] / sum);
    }
    taps.first.push_back((int)taps.index.size());
    return taps;
}

} // namespace

bool decodeMap(const std::string& path, MapRole role, MapImage& image, std::string& error) {
    image = MapImage();
    std::vector<unsigned char> file;
    if (!readWholeFile(path, file, error))
        return false;
    bool decoded = false;
    if (startsWith(file, pngSignature, sizeof pngSignature))
        decoded = decodePNG(file, role, image, error);
    else if (startsWith(file, jpegSignature, sizeof jpegSignature))
        decoded = decodeJPEG(file, role, image, error);
    else
        error = file.empty() ? "is empty" : "is neither a PNG nor a JPEG file";
    if (!decoded)
        return false;
    if (role == MapRole::height)
        return collapseToGrey(image, error);
    if (role == MapRole::normal && image.channels == 4)
        keepChannels(image, 3);
    if (role == MapRole::alphaHeight)
        keepChannels(image, 0);
    return true;
}

MapImage resampled(const MapImage& image, int width, int height) {
    const int c = image.channels;
    const Taps across = tentTaps(image.width, width), down = tentTaps(image.height, height);
    // Across first, into fractions; then down, back into samples.
    std::vector<float> rows((size_t)image.height * width * c);
    forEachRowBand(image.height, width * c, [&](int begin, int end) {
        for (int y = begin; y < end; y++)
            for (int x = 0; x < width; x++)
                for (int ch = 0; ch < c; ch++) {
                    float sum = 0.0f;
                    for (int k = across.first[x]; k < across.first[x + 1]; k++)
                        sum += across.weight[k] *
                               image.sample(((size_t)y * image.width + across.index[k]) * c + ch);
                    rows[((size_t)y * width + x) * c + ch] = sum;
                }
    });
    MapImage out;
    out.width = width;
    out.height = height;
    out.channels = c;
    out.wide = image.wide;
    out.fileBits = image.fileBits;
    out.fileAlpha = image.fileAlpha;
    out.data.resize((size_t)width * height * c * (image.wide ? 2 : 1));
    const float top = image.wide ? 65535.0f : 255.0f;
    forEachRowBand(height, width * c, [&](int begin, int end) {
        for (int y = begin; y < end; y++)
            for (size_t i = (size_t)y * width * c; i < (size_t)(y + 1) * width * c; i++) {
                float sum = 0.0f;
                for (int k = down.first[y]; k < down.first[y + 1]; k++)
                    sum += down.weight[k] *
                           rows[(size_t)down.index[k] * width * c + i % ((size_t)width * c)];
                long v = std::lround(std::clamp(sum, 0.0f, 1.0f) * top);
                if (out.wide)
                    out.wideSamples()[i] = (uint16_t)v;
                else
                    out.data[i] = (unsigned char)v;
            }
    });
    return out;
}

namespace {

template <typename Sample>
void halveRows(const Sample* in, int width, int height, int channels, Sample* out, int outWidth,
               int begin, int end) {
    for (int y = begin; y < end; y++) {
        const Sample* row0 = in + (size_t)std::min(2 * y, height - 1) * width * channels;
        const Sample* row1 = in + (size_t)std::min(2 * y + 1, height - 1) * width * channels;
        Sample* o = out + (size_t)y * outWidth * channels;
        for (int x = 0; x < outWidth; x++) {
            int x0 = std::min(2 * x, width - 1) * channels,
                x1 = std::min(2 * x + 1, width - 1) * channels;
            for (int c = 0; c < channels; c++)
                o[x * channels + c] = (Sample)(((unsigned)row0[x0 + c] + row0[x1 + c] +
                                                row1[x0 + c] + row1[x1 + c] + 2) /
                                               4);
        }
    }
}

} // namespace

MapImage halved(const MapImage& image) {
    MapImage out;
    out.width = std::max(1, image.width / 2);
    out.height = std::max(1, image.height / 2);
    out.channels = image.channels;
    out.wide = image.wide;
    out.fileBits = image.fileBits;
    out.fileAlpha = image.fileAlpha;
    out.data.resize(out.samples() * (image.wide ? 2 : 1));
    forEachRowBand(out.height, out.width * out.channels, [&](int begin, int end) {
        if (image.wide)
            halveRows(image.wideSamples(), image.width, image.height, image.channels,
                      out.wideSamples(), out.width, begin, end);
        else
            halveRows(image.data.data(), image.width, image.height, image.channels, out.data.data(),
                      out.width, begin, end);
    });
    return out;
}
