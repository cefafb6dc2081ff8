#include "Diagnostics.h"

#include <regex>
#include <sstream>

namespace {

// A source string number, then the line and column: Mesa, "0:12(5): error: ...".
// Its preprocessor calls its own errors "preprocessor error".
const std::regex mesaLine(R"(^\d+:(\d+)\((\d+)\): (?:preprocessor )?(error|warning): ?(.*)$)");
// NVIDIA, no column: "0(12) : error C1008: ...", also "fatal error".
const std::regex nvidiaLine(R"(^\d*\((\d+)\) : (?:fatal )?(error|warning) (\w+): ?(.*)$)");
// AMD, Intel and Apple: "ERROR: 0:12: ...", and without a place "ERROR: ...".
const std::regex upperLine(R"(^(ERROR|WARNING): \d+:(\d+): ?(.*)$)");
const std::regex upperNoLine(R"(^(ERROR|WARNING): ?(.*)$)");
// Any driver's line that names no place: "error: ...".
const std::regex plainLine(R"(^(error|warning): ?(.*)$)");

std::string lowered(std::string kind) {
    for (char& c : kind)
        c = (char)(c | 0x20);
    return kind;
}

// Drivers give line 0 (and column 0) for what has no place in the file.
std::string located(const std::string& file, const std::string& line, const std::string& column,
                    const std::string& kind, const std::string& message) {
    std::string out = file;
    if (!line.empty() && line != "0") {
        out += ":" + line;
        if (!column.empty() && column != "0")
            out += ":" + column;
    }
    return out + ": " + lowered(kind) + ": " + message + "\n";
}

std::string locateLine(const std::string& file, const std::string& text) {
    std::smatch m;
    if (std::regex_match(text, m, mesaLine))
        return located(file, m[1], m[2], m[3], m[4]);
    if (std::regex_match(text, m, nvidiaLine))
        return located(file, m[1], "", m[2], m[3].str() + ": " + m[4].str());
    if (std::regex_match(text, m, upperLine))
        return located(file, m[2], "", m[1], m[3]);
    if (std::regex_match(text, m, upperNoLine) || std::regex_match(text, m, plainLine))
        return located(file, "", "", m[1], m[2]);
    return file + ": " + text + "\n";
}

// The log's lines without line ends (Windows drivers end them in "\r\n") or
// trailing blanks; blank lines are dropped.
template <typename Visit> void eachLine(const std::string& log, Visit visit) {
    std::istringstream in(log);
    std::string text;
    while (std::getline(in, text)) {
        size_t end = text.find_last_not_of(" \t\r");
        if (end != std::string::npos)
            visit(text.substr(0, end + 1));
    }
}

} // namespace

std::string locateCompileLog(const std::string& file, const std::string& log) {
    std::string out;
    eachLine(log, [&](const std::string& text) { out += locateLine(file, text); });
    return out;
}

std::string locateLinkLog(const std::string& vertexFile, const std::string& fragmentFile,
                          const std::string& log) {
    const std::string prefix = vertexFile + ", " + fragmentFile + ": error: ";
    std::string out;
    eachLine(log, [&](const std::string& text) {
        // Mesa starts its link lines with "error: " itself.
        std::smatch m;
        bool saysError = std::regex_match(text, m, plainLine) && lowered(m[1]) == "error";
        out += prefix + (saysError ? m[2].str() : text) + "\n";
    });
    return out;
}

std::string firstError(const std::string& located) {
    std::istringstream in(located);
    std::string text, first;
    while (std::getline(in, text)) {
        if (first.empty())
            first = text;
        if (text.find(": error: ") != std::string::npos)
            return text;
    }
    return first;
}
