// The maps of a material as files hold them: PNG of every kind through
// libpng, JPEG through TurboJPEG, each within the loader's budget. Rows come
// out bottom-up, as the GL takes them.
#pragma once

#include "materials/MapWords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The most one decoded map, the file it comes from and any step of its
// preparation may take: a header of a million by a million pixels must not
// be believed.
inline constexpr size_t mapMemoryBudget = size_t(256) << 20;

// How the files of the maps start and end: a PNG with its image-end chunk, a
// JPEG with its end-of-image marker.
inline constexpr unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
inline constexpr unsigned char pngEnd[12] = {0,   0,   0,    0,    'I',  'E',
                                             'N', 'D', 0xae, 0x42, 0x60, 0x82};
inline constexpr unsigned char jpegSignature[3] = {0xff, 0xd8, 0xff};
inline constexpr unsigned char jpegEnd[2] = {0xff, 0xd9};

// Leaves what resize adds uninitialised: the decoders and the threads that
// fill a map touch its pages first, in parallel, instead of one zeroing first.
template <typename T> struct UninitialisedAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <typename U> UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
    template <typename U> void construct(U*) noexcept {}
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new ((void*)p) U(std::forward<Args>(args)...);
    }
};
using Pixels = std::vector<unsigned char, UninitialisedAllocator<unsigned char>>;

// A decoded map: rows tightly packed, row 0 the bottom of the picture, one or
// two bytes a sample (two: the machine's own order).
struct MapImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    bool wide = false;         // 16-bit samples
    int fileBits = 0;          // bits per sample in the file, 1 to 16
    bool fileAlpha = false;    // the file has an alpha channel or a transparent colour
    double convertedGamma = 0; // a colour map's: the file's gamma, converted to sRGB; 0: none
    Pixels data;

    size_t samples() const { return (size_t)width * height * channels; }
    const uint16_t* wideSamples() const { return reinterpret_cast<const uint16_t*>(data.data()); }
    uint16_t* wideSamples() { return reinterpret_cast<uint16_t*>(data.data()); }
    // Sample i as a fraction from 0 to 1.
    float sample(size_t i) const { return wide ? wideSamples()[i] / 65535.0f : data[i] / 255.0f; }
    // Room for width by height samples of channels, wide or not.
    void allocate(int w, int h, int c, bool isWide);
};

// Decodes the file at path for role:
//   colour  RGBA, 8-bit sRGB (a file in another gamma is converted); alpha
//           255 where the file has none;
//   height  the file's own channels (grey or RGB, with its alpha), 8- or
//           16-bit as stored;
//   normal  RGB, with the file's alpha where it has one, 8-bit.
// Heights and normals are data: taken as stored, whatever colour space the
// file declares. False, with what is wrong in error (a phrase that follows
// the file's name), when the file cannot be read or cannot serve the role.
bool decodeMap(const std::string& path, Role role, MapImage& image, std::string& error);

// The alpha of a colour or normal map file alone, 8- or 16-bit as stored.
bool decodeAlpha(const std::string& path, MapImage& image, std::string& error);

// What the file's header says, without decoding it: the size and the bits a
// sample. False when it is not a PNG or a JPEG whose header can be read.
struct MapHeader {
    int width = 0, height = 0, bits = 0;
};
bool readMapHeader(const std::string& path, MapHeader& header);
