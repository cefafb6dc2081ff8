/*
 * Turns decoded images into one-channel maps, keeping 8 or 16 bits a sample. toHeights hands bands
 * of rows to lumaRows, which writes the grey and reports how far the colours differ, and merges
 * the bands' results into one maximum. An alpha that is wanted must be taken with alphaOf before
 * dropAlpha packs the image in place.
 */
#include "materials/HeightMap.h"

#include "platform/RowBands.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// begin and end count pixels, not rows. One or two channels keep the first as it is; 200, 100, 50
// gives 42.52 + 71.52 + 3.61, stored as 118, with a spread of 150 in Sample's own units.
template <typename Sample>
void lumaRows(const Sample* in, int channels, Sample* out, size_t begin, size_t end, int& spread) {
    int widest = 0;
    for (size_t p = begin; p < end; p++) {
        const Sample* px = in + p * channels;
        if (channels < 3) {
            out[p] = px[0];
            continue;
        }
        double y = 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
        out[p] = (Sample)std::lround(y);
        Sample low = std::min({px[0], px[1], px[2]}), high = std::max({px[0], px[1], px[2]});
        widest = std::max(widest, (int)(high - low));
    }
    spread = widest;
}

} // namespace

void toHeights(MapImage& image, int& spread) {
    spread = 0;
    if (image.channels == 1)
        return;
    MapImage grey;
    grey.fileBits = image.fileBits;
    grey.fileAlpha = image.fileAlpha;
    grey.allocate(image.width, image.height, 1, image.wide);
    std::atomic<int> widest{0};
    forEachRowBand(image.height, image.width * image.channels, [&](int begin, int end) {
        size_t from = (size_t)begin * image.width, to = (size_t)end * image.width;
        int band = 0;
        if (image.wide)
            lumaRows(image.wideSamples(), image.channels, grey.wideSamples(), from, to, band);
        else
            lumaRows(image.data.data(), image.channels, grey.data.data(), from, to, band);
        // A failed exchange reloads seen, so the loop ends once the shared maximum is at least
        // this band's.
        for (int seen = widest; band > seen && !widest.compare_exchange_weak(seen, band);)
            ;
    });
    // 65535 / 255 is 257: a 16-bit difference of 2313 becomes 9 levels.
    spread = image.wide ? (widest + 128) / 257 : widest.load();
    image = std::move(grey);
}

MapImage alphaOf(const MapImage& image) {
    const int c = image.channels, bytes = image.wide ? 2 : 1;
    MapImage alpha;
    alpha.fileBits = image.fileBits;
    alpha.fileAlpha = true;
    alpha.allocate(image.width, image.height, 1, image.wide);
    for (size_t p = 0; p < (size_t)image.width * image.height; p++)
        std::copy_n(&image.data[(p * c + c - 1) * bytes], bytes, &alpha.data[p * bytes]);
    return alpha;
}

void dropAlpha(MapImage& image) {
    const int c = image.channels, bytes = image.wide ? 2 : 1;
    const size_t pixels = (size_t)image.width * image.height;
    // Must run front to back: with four 8-bit channels, pixel 1 moves from byte 4 to byte 3, over
    // bytes already read.
    for (size_t p = 0; p < pixels; p++)
        std::copy_n(&image.data[p * c * bytes], (c - 1) * bytes, &image.data[p * (c - 1) * bytes]);
    image.data.resize(pixels * (c - 1) * bytes);
    image.channels = c - 1;
}

// Compares each whole sample with the first; an empty map counts as constant.
bool isConstant(const MapImage& map) {
    const size_t bytes = map.wide ? 2 : 1, n = map.data.size();
    for (size_t i = bytes; i < n; i += bytes)
        if (!std::equal(&map.data[i], &map.data[i] + bytes, &map.data[0]))
            return false;
    return true;
}

MapImage flatHeights(int width, int height) {
    MapImage flat;
    flat.fileBits = 8;
    flat.allocate(width, height, 1, false);
    std::fill(flat.data.begin(), flat.data.end(), (unsigned char)128);
    return flat;
}
