// The maps of a material as files hold them, decoded for the role each map
// serves: PNG of every kind through libpng's simplified API, JPEG through
// TurboJPEG. Rows come out bottom-up, as the GL takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What a map serves as, which decides how its file is decoded.
enum class MapRole {
    colour,      // RGBA, 8-bit sRGB as the file holds it; alpha 255 where the file has none
    height,      // grey, 8- or 16-bit as the file holds it
    normal,      // RGB, 8-bit
    alphaHeight, // the alpha of a colour map, 8- or 16-bit as the file holds it
};

// The most one decoded map, and the file it comes from, may take: a header
// of a million by a million pixels must not be believed.
inline constexpr size_t mapMemoryBudget = size_t(256) << 20;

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
    bool wide = false;      // 16-bit samples
    int fileBits = 0;       // bits per sample in the file, 1 to 16
    bool fileAlpha = false; // the file has an alpha channel or a transparent colour
    Pixels data;

    size_t samples() const { return (size_t)width * height * channels; }
    const uint16_t* wideSamples() const { return reinterpret_cast<const uint16_t*>(data.data()); }
    uint16_t* wideSamples() { return reinterpret_cast<uint16_t*>(data.data()); }
    // Sample i as a fraction from 0 to 1.
    float sample(size_t i) const { return wide ? wideSamples()[i] / 65535.0f : data[i] / 255.0f; }
};

// Decodes the file at path for role. Heights and normals are data: they are
// taken as stored, whatever colour space the file declares; colour is
// converted to sRGB where the file says it is in another. False, with what is
// wrong in error (a phrase that follows the file's name), when the file
// cannot be read or cannot serve the role.
bool decodeMap(const std::string& path, MapRole role, MapImage& image, std::string& error);

// The map resampled to width by height with a tent filter as wide as a
// source texel or a target texel, whichever is larger, wrapping at the edges
// as a tiling material does.
MapImage resampled(const MapImage& image, int width, int height);

// The next mipmap level: half the size each way (at least 1), each texel the
// mean of the 2 by 2 texels it covers (an odd last row or column is left out).
MapImage halved(const MapImage& image);
