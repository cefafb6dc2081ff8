#include "text/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Nine significant digits tell every float from its neighbours.
static const int floatDigits = 9;

std::string numberText(float value) {
    char text[32];
    // At least the digits before the point, so that 120 is not 1.2e+02.
    double magnitude = std::fabs((double)value);
    int whole = magnitude >= 1.0 ? (int)std::floor(std::log10(magnitude)) + 1 : 1;
    for (int digits = whole < floatDigits ? whole : floatDigits; digits <= floatDigits; digits++) {
        std::snprintf(text, sizeof text, "%.*g", digits, (double)value);
        if (std::strtof(text, nullptr) == value)
            break;
    }
    return text;
}
