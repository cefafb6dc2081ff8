/*
 * Quotes, backslashes and control bytes are escaped one byte at a time; other bytes, UTF-8
 * included, pass unchanged.
 */
#include "text/JsonText.h"

#include <cstdio>

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    // Unsigned, because as negative chars the bytes from 0x80 would count as control characters.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += (char)c;
        }
    }
    return out + "\"";
}
