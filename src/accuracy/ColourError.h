// How far one picture's colours lie from another's, over the pixels that
// count: in 8-bit levels, a pixel's error the largest difference of its
// three channels.
#pragma once

#include <vector>

struct ColourError {
    long pixels = 0;    // compared
    double mean = 0.0;  // of the pixels' errors
    int p99 = 0;        // the smallest error that 99 % of the pixels do not exceed
    int largest = 0;    // of the pixels' errors
    double psnr = 0.0;  // dB, of the mean squared error over every channel
    bool equal = false; // every channel of every pixel alike: the PSNR is infinite
};

// Each pixel's error between two RGB pictures of the same size, 0 to 255.
std::vector<unsigned char> pixelErrors(const std::vector<unsigned char>& a,
                                       const std::vector<unsigned char>& b);

// The error of RGB picture a against b over the pixels whose entry in
// counted is set; none counted gives zeros and equal.
ColourError colourError(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                        const std::vector<char>& counted);
