// The colour error of one picture against another, without a GL: a pixel's
// error is its largest channel difference, only counted pixels count, the
// 99th percentile is a nearest rank, the PSNR that of every channel's
// squared error, infinite (equal) only for equal pictures.
#include "accuracy/ColourError.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A picture of n grey pixels of level base, then the given changes.
struct Change {
    size_t pixel;
    int channel;
    int by;
};

std::vector<unsigned char> picture(size_t n, int base, const std::vector<Change>& changes = {}) {
    std::vector<unsigned char> rgb(n * 3, (unsigned char)base);
    for (const Change& c : changes)
        rgb[c.pixel * 3 + c.channel] = (unsigned char)(base + c.by);
    return rgb;
}

TEST(ColourError, APixelsErrorIsItsLargestChannelDifferenceEitherWay) {
    std::vector<unsigned char> a = picture(3, 200, {{0, 0, 5}, {0, 2, -9}, {1, 1, -155}});
    std::vector<unsigned char> errors = pixelErrors(a, picture(3, 200));
    EXPECT_EQ(errors, (std::vector<unsigned char>{9, 155, 0}));
    EXPECT_EQ(pixelErrors(picture(3, 200), a), errors);
}

struct Case {
    const char* what;
    size_t pixels;
    std::vector<Change> changes;
    std::vector<size_t> uncounted;
    long counted;
    double mean;
    int p99, largest;
    double psnr; // 0: equal
};

TEST(ColourError, MeanPercentileLargestAndPsnrOverTheCountedPixels) {
    const double inf = 0.0;
    const Case cases[] = {
        {"equal", 10, {}, {}, 10, 0.0, 0, 0, inf},
        // One channel of one pixel in ten off by 10: a mean squared error of
        // 100 over 30 channels.
        {"one channel",
         10,
         {{3, 1, 10}},
         {},
         10,
         1.0,
         10,
         10,
         10.0 * std::log10(255.0 * 255.0 / (100.0 / 30.0))},
        // In 200 pixels, two off: the 99th percentile is the 198th smallest
        // error, 0; a third off raises it to the third largest.
        {"two in 200",
         200,
         {{0, 0, 50}, {1, 0, 60}},
         {},
         200,
         0.55,
         0,
         60,
         10.0 * std::log10(255.0 * 255.0 / (6100.0 / 600.0))},
        {"three in 200",
         200,
         {{0, 0, 50}, {1, 0, 60}, {2, 2, 7}},
         {},
         200,
         0.585,
         7,
         60,
         10.0 * std::log10(255.0 * 255.0 / (6149.0 / 600.0))},
        // Pixels the surface does not cover count for nothing, however wrong.
        {"uncounted",
         4,
         {{0, 0, 100}, {1, 0, 4}},
         {0, 2},
         2,
         2.0,
         4,
         4,
         10.0 * std::log10(255.0 * 255.0 / (16.0 / 6.0))},
        {"none counted", 2, {{0, 0, 100}}, {0, 1}, 0, 0.0, 0, 0, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> counted(c.pixels, 1);
        for (size_t p : c.uncounted)
            counted[p] = 0;
        ColourError e =
            colourError(picture(c.pixels, 100, c.changes), picture(c.pixels, 100), counted);
        EXPECT_EQ(e.pixels, c.counted);
        EXPECT_DOUBLE_EQ(e.mean, c.mean);
        EXPECT_EQ(e.p99, c.p99);
        EXPECT_EQ(e.largest, c.largest);
        EXPECT_EQ(e.equal, c.psnr == inf);
        if (c.psnr != inf) {
            EXPECT_NEAR(e.psnr, c.psnr, 1e-9);
        }
    }
}

} // namespace
