/*
 * Changes the size or sample width of decoded maps, and hands back new images that keep the
 * source's fileBits and fileAlpha. resample first estimates its memory with workBytes and refuses
 * before allocating; then each band of target rows goes through stb's resizer on its own. halved
 * does its averaging in halveRows, also band by band, once for each sample type. The bands of a
 * map share the source for reading and write separate rows of the target.
 */
#include "materials/MapResample.h"

#include "platform/RowBands.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

namespace {

// The filters' reach either side, in texels of the larger footprint.
double support(Filter filter) {
    return filter == Filter::tent ? 1.0 : 2.0;
}

// What stb's resizer allocates for one band, bounded from above from the
// way it works: taps for each axis, a decoded source row, and a ring of
// target rows as tall as the vertical filter.
double workBytes(const MapImage& image, int width, int height, int bands, Filter filter) {
    // Taps along one axis, with 3 to spare. Shrinking widens the filter by the ratio: 4096 to 1024
    // with the tent gives 2 * 1 * 4 + 3 = 11. Enlarging keeps the ratio at 1, so the tent gives 5
    // and the cubic 7.
    auto reach = [&](int from, int to) {
        return 2.0 * support(filter) * std::max(1.0, (double)from / to) + 3.0;
    };
    double across = reach(image.width, width), down = reach(image.height, height);
    double taps = (std::max(image.width, width) + 2 * across) * (across + 2) +
                  (std::max(image.height, height) + 2 * down) * (down + 2);
    double rows = (image.width + 2 * across) + (double)width * (down + 3);
    // Each band has its own taps and rows, in floats; the target image is counted once, at its
    // real sample size.
    return bands * (taps + rows * image.channels) * sizeof(float) +
           (double)width * height * image.channels * (image.wide ? 2 : 1);
}

} // namespace

bool resample(const MapImage& image, int width, int height, Filter filter, MapImage& out,
              std::string& error) {
    // hardware_concurrency may return 0 when it cannot tell; the estimate needs at least one band.
    const int bands = (int)std::max(1u, std::thread::hardware_concurrency());
    double bytes = workBytes(image, width, height, bands, filter);
    // Compared as doubles, so that huge sizes cannot wrap round and pass. On refusal out is left
    // as it was.
    if (bytes > (double)mapMemoryBudget) {
        error = "resampling it from " + std::to_string(image.width) + "x" +
                std::to_string(image.height) + " to " + std::to_string(width) + "x" +
                std::to_string(height) + " needs " +
                std::to_string((long)std::ceil(bytes / (1 << 20))) +
                " MiB, more than the loader's budget of " + std::to_string(mapMemoryBudget >> 20) +
                " MiB";
        return false;
    }
    // This clears out before image is read, so the two must not be the same object.
    out = MapImage();
    out.fileBits = image.fileBits;
    out.fileAlpha = image.fileAlpha;
    out.allocate(width, height, image.channels, image.wide);
    const stbir_filter kind =
        filter == Filter::tent ? STBIR_FILTER_TRIANGLE : STBIR_FILTER_CUBICBSPLINE;
    const stbir_datatype type = image.wide ? STBIR_TYPE_UINT16 : STBIR_TYPE_UINT8;
    const size_t rowBytes = (size_t)width * image.channels * (image.wide ? 2 : 1);
    bool done = true;
    // Each band of target rows is a region of the whole resize: the same taps,
    // the source read across the band's edges.
    forEachRowBand(height, width * image.channels, [&](int begin, int end) {
        // The last four numbers are the band's place in the whole target, from 0 to 1: rows 256 to
        // 512 of 1024 are 0.25 to 0.5. Strides of 0 mean rows without padding, and the linear
        // colour space filters the values as stored.
        if (!stbir_resize_region(image.data.data(), image.width, image.height, 0,
                                 out.data.data() + (size_t)begin * rowBytes, width, end - begin, 0,
                                 type, image.channels, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_WRAP,
                                 STBIR_EDGE_WRAP, kind, kind, STBIR_COLORSPACE_LINEAR, nullptr,
                                 0.0f, (float)begin / height, 1.0f, (float)end / height))
            done = false;
    });
    if (!done)
        error = "cannot be resampled: out of memory";
    return done;
}

MapImage widened(const MapImage& image) {
    if (image.wide)
        return image;
    MapImage out;
    out.fileBits = image.fileBits;
    out.fileAlpha = image.fileAlpha;
    out.allocate(image.width, image.height, image.channels, true);
    uint16_t* o = out.wideSamples();
    // 257 maps the full range exactly: 0 stays 0, 128 becomes 32896 and 255 becomes 65535.
    for (size_t i = 0; i < image.samples(); i++)
        o[i] = (uint16_t)(image.data[i] * 257);
    return out;
}

namespace {

// begin and end are target rows; target row y reads source rows 2y and 2y + 1.
template <typename Sample>
void halveRows(const Sample* in, int width, int height, int channels, Sample* out, int outWidth,
               int begin, int end) {
    for (int y = begin; y < end; y++) {
        // The clamp matters for a side of 1, where the second row or column would lie outside: the
        // only one is then read twice.
        const Sample* row0 = in + (size_t)std::min(2 * y, height - 1) * width * channels;
        const Sample* row1 = in + (size_t)std::min(2 * y + 1, height - 1) * width * channels;
        Sample* o = out + (size_t)y * outWidth * channels;
        for (int x = 0; x < outWidth; x++) {
            int x0 = std::min(2 * x, width - 1) * channels,
                x1 = std::min(2 * x + 1, width - 1) * channels;
            // Summed as unsigned, since four 16-bit samples overflow their own type. The 2 rounds
            // to nearest, halves up: 10, 10, 11, 11 gives 44 / 4 = 11.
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
    out.fileBits = image.fileBits;
    out.fileAlpha = image.fileAlpha;
    out.allocate(std::max(1, image.width / 2), std::max(1, image.height / 2), image.channels,
                 image.wide);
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
