/*
 * Numbers are parsed by strtol or strtod, and a text is accepted only when parsing stopped exactly
 * at its end. Single numbers and comma lists rest on scanNumber; sizes and pairs go through
 * readWhole for the pieces around their separator. Sizes and pairs are gathered in locals first,
 * so that a good first half with a bad second leaves the caller's values alone. The path readers
 * ask the file system and create nothing.
 */
#include "text/Readers.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A number that fills the whole of [text, *end) up to a comma or the end, and
// that a float holds: finite, not beyond the largest float.
bool scanNumber(const char* text, const char** end, double& value) {
    char* stop = nullptr;
    // strtod sets errno but does not clear it, so a range error from an earlier call would count
    // against this text.
    errno = 0;
    value = std::strtod(text, &stop);
    *end = stop;
    // stop equals text when no number was there. 1e39 is a finite double but beyond FLT_MAX, about
    // 3.4e38; "inf" and "nan" parse yet are not finite.
    return stop != text && errno != ERANGE && std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

std::string rangeText(double lowest, double highest) {
    char text[64];
    std::snprintf(text, sizeof text, "from %g to %g", lowest, highest);
    return text;
}

} // namespace

std::string quoted(const std::string& text, size_t longest) {
    std::string out;
    size_t i = 0;
    // The length is tested before each byte, so with a limit of 40 an escape begun at 39 still
    // goes in whole and gives 43.
    for (; i < text.size() && out.size() < longest; i++) {
        unsigned char c = (unsigned char)text[i];
        if (c >= 32 && c < 127) {
            out += (char)c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return "'" + out + (i < text.size() ? "...'" : "'");
}

std::string readWhole(const std::string& text, int lowest, int highest, int& value) {
    char* end = nullptr;
    errno = 0;
    long read = std::strtol(text.c_str(), &end, 10);
    // strtol would skip leading spaces and take a plus sign; here the text must start with a digit
    // or a minus. This also turns away an empty text, which strtol would read as 0.
    bool digitFirst = !text.empty() && (std::isdigit((unsigned char)text[0]) || text[0] == '-');
    if (!digitFirst || *end != '\0' || errno != 0 || read < lowest || read > highest)
        return quoted(text) + " is not a whole number from " + std::to_string(lowest) +
               (highest == INT_MAX ? " up" : " to " + std::to_string(highest));
    value = (int)read;
    return "";
}

std::string readNumber(const std::string& text, double lowest, double highest, float& value) {
    const char* end = nullptr;
    double read = 0.0;
    if (!scanNumber(text.c_str(), &end, read) || *end != '\0' || read < lowest || read > highest)
        return quoted(text) + " is not a number " + rangeText(lowest, highest);
    value = (float)read;
    return "";
}

std::string readNumberList(const std::string& text, int most, double* values, int& count) {
    const char* p = text.c_str();
    // With most 4, "1,2" has n at 1 on the comma, then at 2 on the end, and count becomes 2. A
    // trailing comma fails because no number follows it, and a comma after the last allowed number
    // ends the loop.
    for (int n = 0; n < most;) {
        const char* end = nullptr;
        if (!scanNumber(p, &end, values[n]))
            break;
        n++;
        p = end;
        if (*p == '\0') {
            count = n;
            return "";
        }
        if (*p++ != ',')
            break;
    }
    static const char* const words[] = {"", "one", "two", "three", "four"};
    std::string many = most >= 1 && most <= 4 ? words[most] : std::to_string(most);
    return quoted(text) + " is not one to " + many + " numbers separated by commas";
}

std::string readNumbers(const std::string& text, int count, const char* shape, float* values) {
    double read[8];
    int given = 0;
    // The count is tested first because read holds eight numbers. A shorter list is no error to
    // readNumberList, so given is compared too.
    if (count > 8 || !readNumberList(text, count, read, given).empty() || given != count)
        return quoted(text) + " is not " + shape + " (" + std::to_string(count) +
               " numbers separated by commas)";
    for (int i = 0; i < count; i++)
        values[i] = (float)read[i];
    return "";
}

std::string readRotation(const std::string& text, float* values) {
    float read[4];
    std::string error = readNumbers(text, 4, "DEG,X,Y,Z", read);
    if (!error.empty())
        return error;
    // The axis is judged after its conversion to float: 1e-50 has become 0 by now and counts as no
    // axis.
    double largest = std::max({std::fabs(read[1]), std::fabs(read[2]), std::fabs(read[3])});
    if (largest == 0.0)
        return quoted(text) + " has no axis: X, Y and Z are all 0";
    // glRotatef squares the axis in single precision.
    const double safest = 1e18;
    // Dividing by the largest component keeps the direction: 0,0,1e20, whose square 1e40 no float
    // holds, becomes 0,0,1.
    bool scale = largest > safest || largest < 1.0 / safest;
    values[0] = read[0];
    for (int i = 1; i < 4; i++)
        values[i] = scale ? (float)(read[i] / largest) : read[i];
    return "";
}

std::string readSize(const std::string& text, int largest, int& width, int& height) {
    size_t x = text.find('x');
    int w = 0, h = 0;
    // "640x480" splits at index 3. The length is tested before text[x + 1] is looked at, and a
    // second x stays in the height, where readWhole refuses it.
    bool read = x != std::string::npos && x > 0 && std::isdigit((unsigned char)text[0]) &&
                x + 1 < text.size() && std::isdigit((unsigned char)text[x + 1]) &&
                readWhole(text.substr(0, x), 1, largest, w).empty() &&
                readWhole(text.substr(x + 1), 1, largest, h).empty();
    if (!read)
        return quoted(text) + " is not WIDTHxHEIGHT with both from 1 to " + std::to_string(largest);
    width = w;
    height = h;
    return "";
}

std::string readSeconds(const std::string& text, double& seconds) {
    const char* end = nullptr;
    double read = 0.0;
    if (!scanNumber(text.c_str(), &end, read) || *end != '\0' || read <= 0.0)
        return quoted(text) + " is not a number of seconds above 0";
    seconds = read;
    return "";
}

std::string readPair(const std::string& text, int highest, int& a, int& b) {
    size_t comma = text.find(',');
    int first = 0, second = 0;
    if (comma == std::string::npos ||
        !readWhole(text.substr(0, comma), 1, highest, first).empty() ||
        !readWhole(text.substr(comma + 1), 1, highest, second).empty() ||
        !std::isdigit((unsigned char)text[comma + 1]) || !std::isdigit((unsigned char)text[0]))
        return quoted(text) + " is not A,B with both from 1 to " + std::to_string(highest);
    a = first;
    b = second;
    return "";
}

std::string readOutputFile(const std::string& text, const std::string& folder, std::string& path) {
    const std::string shown = quoted(text, std::string::npos);
    if (text.empty())
        return "'' is not a file's name";
    if (text.back() == '/')
        return shown + " ends in a slash: it names a folder, not a file";
    fs::path file(text);
    std::error_code error;
    if (file.is_relative()) {
        fs::path base = folder.empty() ? fs::current_path(error) : fs::path(folder);
        if (error)
            return shown + " is relative, and the working folder is gone (" + error.message() +
                   "): name the file from the root";
        file = base / file;
    }
    fs::path parent = file.parent_path();
    if (!fs::is_directory(parent, error))
        return "the folder " + quoted(parent.string(), std::string::npos) + " does not exist";
    // Given an error code, is_directory does not throw; a file that does not exist yet gives false
    // and passes.
    if (fs::is_directory(file, error))
        return shown + " is a folder";
    // Written last, once the checks have passed. The cleaning works on the text alone:
    // /tmp/a/../b.png becomes /tmp/b.png.
    path = file.lexically_normal().string();
    return "";
}

std::string readFolder(const std::string& text) {
    std::error_code error;
    if (!fs::is_directory(text, error))
        return quoted(text, std::string::npos) + " is not a folder";
    return "";
}
