/*
 * Makes and repairs 8-bit RGB normal maps and guesses whether a picture is one. Directions
 * computed from heights, or decoded from averaged bytes, are scaled to unit length and rounded to
 * bytes in one place, so derived and renormalised maps share one encoding. Rows are worked in
 * bands, each writing its own rows only.
 */
#include "materials/NormalMap.h"

#include "platform/RowBands.h"

#include <algorithm>
#include <cmath>

namespace {

// x from -1 to 1 as a byte, rounded to the nearest as tools/makeimages.cpp does.
unsigned char toByte(double x) {
    // Clamped before the cast, since a value outside 0 to 255 would not fit the byte; adding 0.5
    // makes the truncation round: 0 gives 128, -1 gives 0, 1 gives 255.
    return (unsigned char)(std::min(1.0, std::max(0.0, x * 0.5 + 0.5)) * 255.0 + 0.5);
}

// The vector must not be zero, for its length is divided by.
void storeNormal(unsigned char* p, double ns, double nt, double up) {
    double scale = 1.0 / std::sqrt(ns * ns + nt * nt + up * up);
    p[0] = toByte(ns * scale);
    p[1] = toByte(nt * scale);
    p[2] = toByte(up * scale);
}

// Rows begin to end of the normals of heights whose samples are Sample, with
// full the sample of height 1.
template <typename Sample>
void deriveRows(const Sample* heights, int w, int h, double full, double depth, int begin, int end,
                unsigned char* normals) {
    // Per sample step across two texels, in each direction.
    const double slopeS = depth * w / 2.0 / full, slopeT = depth * h / 2.0 / full;
    for (int j = begin; j < end; j++) {
        const Sample* row = heights + (size_t)j * w;
        // Adding h keeps the index from going negative: row 0 takes the last row as its lower
        // neighbour.
        const Sample* below = heights + (size_t)((j + h - 1) % h) * w;
        const Sample* above = heights + (size_t)((j + 1) % h) * w;
        unsigned char* out = normals + (size_t)j * w * 3;
        for (int i = 0; i < w; i++) {
            int left = i == 0 ? w - 1 : i - 1, right = i + 1 == w ? 0 : i + 1;
            // With w 256, depth 0.05 and 8-bit samples, a rise from 0 to 255 gives ns -6.4, stored
            // as 2, 128, 147.
            storeNormal(out + i * 3, -slopeS * ((double)row[right] - row[left]),
                        -slopeT * ((double)above[i] - below[i]), 1.0);
        }
    }
}

} // namespace

MapImage derivedNormals(const MapImage& heights, double depth) {
    const int w = heights.width, h = heights.height;
    MapImage normals;
    normals.width = w;
    normals.height = h;
    normals.channels = 3;
    normals.fileBits = 8;
    normals.data.resize((size_t)w * h * 3);
    forEachRowBand(h, w, [&](int begin, int end) {
        if (heights.wide)
            deriveRows(heights.wideSamples(), w, h, 65535.0, depth, begin, end,
                       normals.data.data());
        else
            deriveRows(heights.data.data(), w, h, 255.0, depth, begin, end, normals.data.data());
    });
    return normals;
}

// Steps by three, so the map must have three channels; 128 becomes 127, and a second flip restores
// the first.
void flipGreen(MapImage& normals) {
    for (size_t i = 1; i < normals.data.size(); i += 3)
        normals.data[i] = (unsigned char)(255 - normals.data[i]);
}

void renormalise(MapImage& normals) {
    forEachRowBand(normals.height, normals.width, [&](int begin, int end) {
        for (size_t i = (size_t)begin * normals.width * 3; i < (size_t)end * normals.width * 3;
             i += 3) {
            unsigned char* p = &normals.data[i];
            double n[3] = {p[0] / 127.5 - 1.0, p[1] / 127.5 - 1.0, p[2] / 127.5 - 1.0};
            // A flat average of opposite normals has no direction: up is the surface's own.
            if (n[0] * n[0] + n[1] * n[1] + n[2] * n[2] < 1e-6)
                n[2] = 1.0;
            storeNormal(p, n[0], n[1], n[2]);
        }
    });
}

bool looksLikeNormals(const MapImage& map) {
    if (map.channels < 3)
        return false;
    const size_t pixels = (size_t)map.width * map.height;
    size_t directions = 0;
    double up = 0.0;
    for (size_t p = 0; p < pixels; p++) {
        double n[3];
        for (int k = 0; k < 3; k++)
            n[k] = map.sample(p * map.channels + k) * 2.0 - 1.0;
        double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        directions += std::fabs(length - 1.0) < 0.1 && n[2] > 0.0 ? 1 : 0;
        up += n[2];
    }
    // Both must hold: 100 texels need 90 directions and ups that sum to 50.
    const double mostTexels = 0.9, upright = 0.5;
    return directions >= mostTexels * pixels && up >= upright * pixels;
}
