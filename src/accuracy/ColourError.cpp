/*
 * Reduces two RGB pictures of equal size to a few figures. colourError takes each pixel's error
 * from pixelErrors, then in one walk over the counted pixels fills a histogram of those errors and
 * sums the squared channel differences. percentileOf reads the histogram, so nothing has to be
 * sorted.
 */
#include "accuracy/ColourError.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

static const int channels = 3;
static const int levels = 256;
static const double peak = 255.0;

std::vector<unsigned char> pixelErrors(const std::vector<unsigned char>& a,
                                       const std::vector<unsigned char>& b) {
    std::vector<unsigned char> errors(a.size() / channels);
    for (size_t p = 0; p < errors.size(); p++) {
        int largest = 0;
        // The bytes become int before the subtraction, so 10 against 250 gives 240 and nothing
        // wraps.
        for (int c = 0; c < channels; c++)
            largest = std::max(largest, std::abs(a[p * channels + c] - b[p * channels + c]));
        errors[p] = (unsigned char)largest;
    }
    return errors;
}

// The nearest rank, as the benchmark's percentiles: the smallest error that
// p percent of the counted pixels do not exceed.
static int percentileOf(const long histogram[levels], long pixels, double p) {
    // With 250 pixels and p = 99 the rank is ceil(247.5) = 248, so at most two pixels lie above
    // the result.
    long rank = std::max(1L, (long)std::ceil(p / 100.0 * (double)pixels));
    long seen = 0;
    for (int level = 0; level < levels; level++) {
        seen += histogram[level];
        if (seen >= rank)
            return level;
    }
    return levels - 1;
}

ColourError colourError(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                        const std::vector<char>& counted) {
    ColourError error;
    std::vector<unsigned char> errors = pixelErrors(a, b);
    long histogram[levels] = {};
    double sum = 0.0, squares = 0.0;
    for (size_t p = 0; p < errors.size(); p++) {
        if (!counted[p])
            continue;
        error.pixels++;
        histogram[errors[p]]++;
        sum += errors[p];
        error.largest = std::max(error.largest, (int)errors[p]);
        for (int c = 0; c < channels; c++) {
            double d = (double)a[p * channels + c] - (double)b[p * channels + c];
            squares += d * d;
        }
    }
    error.equal = squares == 0.0;
    if (error.pixels == 0)
        return error;
    error.mean = sum / (double)error.pixels;
    error.p99 = percentileOf(histogram, error.pixels, 99.0);
    // Equal pictures would divide by zero here, so their psnr stays 0. With every channel off by 1
    // the mean square is 1 and the PSNR about 48.1 dB.
    if (!error.equal)
        error.psnr = 10.0 * std::log10(peak * peak / (squares / (double)(error.pixels * channels)));
    return error;
}
