#include "text/NumberText.h"

#include <charconv>

std::string numberText(float value) {
    char text[32];
    // The shortest text that reads back as the same float.
    std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}
