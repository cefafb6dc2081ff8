#include "live/Diagnostics.h"

#include "live/MesaSource.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

namespace {

// The forms of the drivers' log lines.
// Mesa: "0:12(5): error: ...", its preprocessor's "0:1(1): preprocessor error: ...".
const std::regex mesaLine(R"(^\d+:(\d+)\((\d+)\): (preprocessor )?(error|warning): ?(.*)$)");
// NVIDIA: "0(12) : error C1008: ...", "(0) : fatal error C9999: ...".
const std::regex
    nvidiaLine(R"(^\d*\((\d+)\) : (fatal error|error|warning)(?: ([A-Z]\d+))?: ?(.*)$)");
// AMD, Intel, Apple, ANGLE, Adreno, PowerVR: "ERROR: 0:12: ...", and with a
// source name, "ERROR: name.frag:6: ...".
const std::regex upperLine(R"(^(ERROR|WARNING): ([^\s:]+):(\d+): ?(.*)$)");
// ANGLE's Direct3D back end, at link: "C:\fakepath(94,1-53): error X3013: ...",
// "C:\fakepath(29,56-76): internal error: ...". The place is in the HLSL that
// ANGLE made of the shaders, not in a file.
const std::regex direct3dLine(
    R"(^[^()]*\((\d+), ?(\d+)(?:-\d+)?\): (error|warning|internal error)(?: ([A-Z]\d+))?: ?(.*)$)");
// Mali: "0:11: L0001: Expected token ...", an error without the word.
const std::regex maliLine(R"(^\d+:(\d+): ([A-Z]\d{4}): ?(.*)$)");
// Any driver's lines without a place: "ERROR: ...", "error: ...".
const std::regex upperNoPlace(R"(^(ERROR|WARNING): ?(.*)$)");
const std::regex plainLine(R"(^(fatal error|error|warning): ?(.*)$)");
// NVIDIA's sections of a link log and their underlines.
const std::regex sectionHeader(
    R"(^(Vertex|Fragment|Geometry|Tessellation control|Tessellation evaluation|Compute) info$)");
const std::regex underline(R"(^-+$)");

// What ends a sentence; a line that starts with it ends the line before.
const char closingMarks[] = ".,;:!?)]}";

int number(const std::string& digits) {
    return (int)std::min(std::strtol(digits.c_str(), nullptr, 10), (long)largestNumber);
}

std::string lowered(std::string word) {
    for (char& c : word)
        c = (char)std::tolower((unsigned char)c);
    return word;
}

// Where a log's lines go: one stage's file and source, or both files of a
// program (no source) when the log does not say which stage; a line number
// then stays in the message. The source is replayed at the first of Mesa's
// places in it: most logs have none, or are empty.
class Stage {
  public:
    Stage(std::string file, const std::string* source) : file(std::move(file)), source_(source) {}

    bool hasSource() const { return source_ != nullptr; }

    const MesaSource& mesa() {
        if (!mesa_)
            mesa_ = std::make_unique<MesaSource>(*source_);
        return *mesa_;
    }

    const std::string file;

  private:
    const std::string* source_;
    std::unique_ptr<MesaSource> mesa_;
};

class Locator {
  public:
    explicit Locator(Stage& stage) : stage_(&stage) {}

    void enter(Stage& stage) {
        stage_ = &stage;
        pause();
    }

    // A blank line or a section: what follows continues nothing.
    void pause() { continuing_ = false; }

    // One line of the log, trimmed and not blank.
    void take(const std::string& text) {
        if (!placed(text) && !continues(text))
            add({stage_->file, "", text, 0});
    }

    Diagnostics result() const {
        Diagnostics out;
        for (const Entry& e : entries_) {
            std::string line =
                e.place + ": " + (e.severity.empty() ? "" : e.severity + ": ") + e.message;
            out.lines += line + "\n";
            if (e.severity == "error" || e.severity == "fatal error") {
                if (out.errors++ == 0)
                    out.firstError = line;
                out.errorLines.push_back(e.line);
            }
            out.warnings += e.severity == "warning";
        }
        return out;
    }

  private:
    struct Entry {
        std::string place, severity, message;
        int line; // in the file; 0 where the place names none
    };

    void add(const Entry& e) {
        entries_.push_back(e);
        continuing_ = true;
    }

    // Drivers give line 0 and column 0 for what has no place in the file. A
    // severity word alone (AMD's "WARNING: ") says nothing.
    void located(Place at, const std::string& severity, std::string message) {
        if (at.line <= 0 && message.empty())
            return;
        std::string place = stage_->file;
        int line = 0;
        if (at.line > 0 && !stage_->hasSource()) {
            message = "line " + std::to_string(at.line) + ": " + message;
        } else if (at.line > 0) {
            line = at.line;
            place += ":" + std::to_string(at.line) +
                     (at.column > 0 ? ":" + std::to_string(at.column) : "");
        }
        add({place, severity, message, line});
    }

    bool placed(const std::string& text) {
        std::smatch m;
        if (std::regex_match(text, m, mesaLine)) {
            Place at{number(m[1]), number(m[2])};
            bool preprocessor = m[3].matched;
            if (stage_->hasSource() && at.line > 0)
                at = preprocessor ? stage_->mesa().preprocessorPlace(at.line, at.column)
                                  : stage_->mesa().compilerPlace(at.line, at.column);
            std::string word = m[4];
            located(at, word, preprocessor ? "preprocessor " + word + ": " + m[5].str() : m[5]);
        } else if (std::regex_match(text, m, nvidiaLine)) {
            located({number(m[1]), 0}, m[2], m[3].matched ? m[3].str() + ": " + m[4].str() : m[4]);
        } else if (std::regex_match(text, m, upperLine)) {
            located({number(m[3]), 0}, lowered(m[1]), m[4]);
        } else if (std::regex_match(text, m, direct3dLine)) {
            // An internal error keeps its word, as Mesa's preprocessor does.
            std::string word = m[3], code = m[4].matched ? m[4].str() + ": " : "";
            std::string hlsl = "HLSL " + m[1].str() + ":" + m[2].str() + ": ";
            located({0, 0}, word == "warning" ? word : "error",
                    (word == "internal error" ? word + ": " : "") + code + hlsl + m[5].str());
        } else if (std::regex_match(text, m, maliLine)) {
            located({number(m[1]), 0}, "error", m[2].str() + ": " + m[3].str());
        } else if (std::regex_match(text, m, upperNoPlace) ||
                   std::regex_match(text, m, plainLine)) {
            located({0, 0}, lowered(m[1]), m[2]);
        } else {
            return false;
        }
        return true;
    }

    // A line that runs on from the one before: leading closing marks end it
    // (Mesa's lone "."; what follows them may be a message of its own), other
    // punctuation continues it after a space (ANGLE's quoted line break).
    bool continues(const std::string& text) {
        if (!continuing_ || !std::ispunct((unsigned char)text[0]))
            return false;
        size_t marks = text.find_first_not_of(closingMarks);
        Entry& last = entries_.back();
        if (marks == 0) {
            last.message += " " + text;
            return true;
        }
        last.message += text.substr(0, marks);
        if (marks == std::string::npos)
            return true;
        std::string rest = text.substr(text.find_first_not_of(" \t", marks));
        if (!placed(rest))
            entries_.back().message += " " + rest;
        return true;
    }

    Stage* stage_;
    std::vector<Entry> entries_;
    bool continuing_ = false;
};

// The log's lines without line ends (Windows drivers end them in "\r\n") or
// surrounding blanks; a blank line is given as "".
template <typename Visit> void eachLine(const std::string& log, Visit visit) {
    std::istringstream in(log);
    std::string text;
    while (std::getline(in, text)) {
        size_t first = text.find_first_not_of(" \t\r");
        size_t last = text.find_last_not_of(" \t\r");
        visit(first == std::string::npos ? std::string() : text.substr(first, last - first + 1));
    }
}

} // namespace

Diagnostics& Diagnostics::operator+=(const Diagnostics& more) {
    lines += more.lines;
    errors += more.errors;
    warnings += more.warnings;
    errorLines.insert(errorLines.end(), more.errorLines.begin(), more.errorLines.end());
    if (firstError.empty())
        firstError = more.firstError;
    return *this;
}

Diagnostics locateCompileLog(const std::string& file, const std::string& source,
                             const std::string& log) {
    Stage stage(file, &source);
    Locator locator(stage);
    eachLine(log, [&](const std::string& text) {
        if (text.empty() || std::regex_match(text, sectionHeader))
            locator.pause();
        else if (!std::regex_match(text, underline))
            locator.take(text);
    });
    return locator.result();
}

Diagnostics locateLinkLog(const std::string& vertexFile, const std::string& vertexSource,
                          const std::string& fragmentFile, const std::string& fragmentSource,
                          const std::string& log) {
    Stage vertex(vertexFile, &vertexSource), fragment(fragmentFile, &fragmentSource);
    Stage both(vertexFile + ", " + fragmentFile, nullptr);
    Locator locator(both);
    eachLine(log, [&](const std::string& text) {
        std::smatch m;
        if (text.empty())
            locator.pause();
        else if (std::regex_match(text, underline))
            return;
        else if (!std::regex_match(text, m, sectionHeader))
            locator.take(text);
        else if (m[1] == "Vertex")
            locator.enter(vertex);
        else if (m[1] == "Fragment")
            locator.enter(fragment);
        else
            locator.enter(both);
    });
    return locator.result();
}
