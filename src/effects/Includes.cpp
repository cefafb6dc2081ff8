#include "effects/Includes.h"

#include "platform/RegularFile.h"
#include "shader/Shader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

bool lineDirectiveNamesNextLine(int version, bool es) {
    return es ? version >= 300 : version >= 330;
}

SourceMap::SourceMap(const SourceFile& main) : files_{main}, bases_{0}, lineCounts_{0} {}

SourceMap::Line SourceMap::ofTextLine(int line) const {
    for (const Run& run : runs_)
        if (line >= run.firstTextLine && line < run.firstTextLine + run.count)
            return {run.file, run.firstLine + line - run.firstTextLine};
    // Past the end (a log's place after the last line) it runs on in the last
    // file; with no runs the text is the main file's own.
    if (runs_.empty() || line < 1)
        return {0, line};
    const Run& last = runs_.back();
    return {last.file, last.firstLine + line - last.firstTextLine};
}

SourceMap::Line SourceMap::ofNumber(int number) const {
    for (size_t f = 1; f < files_.size(); f++)
        if (number > bases_[f] && number <= bases_[f] + lineCounts_[f])
            return {(int)f, number - bases_[f]};
    return {0, number};
}

namespace {

// Lines are read by hand: a regular expression recurses for each character
// of a line, and a long one would exhaust the stack.
const std::regex versionLine(R"(^#[ \t]*version[ \t]+(\d+)(?:[ \t]+(\w+))?)");
const size_t longestVersionLine = 100;
const size_t none = std::string::npos;

size_t skipBlanks(const std::string& line, size_t i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        i++;
    return i;
}

// Where the rest of an #include line starts, after the word; none when the
// line is no #include.
size_t afterInclude(const std::string& line) {
    size_t i = skipBlanks(line, 0);
    if (i == line.size() || line[i] != '#')
        return none;
    i = skipBlanks(line, i + 1);
    if (line.compare(i, 7, "include") != 0)
        return none;
    i += 7;
    bool longerWord = i < line.size() && (std::isalnum((unsigned char)line[i]) || line[i] == '_');
    return longerWord ? none : i;
}

// "FILE" from `from` on, with nothing but blanks or a comment after it; the
// column of its opening quote.
bool quotedName(const std::string& line, size_t from, std::string& name, int& column) {
    size_t open = skipBlanks(line, from);
    if (open == line.size() || line[open] != '"')
        return false;
    size_t close = line.find('"', open + 1);
    if (close == none || close == open + 1)
        return false;
    size_t after = skipBlanks(line, close + 1);
    if (line.compare(after, 2, "/*") == 0) {
        size_t end = line.find("*/", after + 2);
        after = end == none ? end : skipBlanks(line, end + 2);
    }
    if (after != line.size() && line.compare(after, 2, "//") != 0)
        return false;
    name = line.substr(open + 1, close - open - 1);
    column = (int)open + 1;
    return true;
}

int lineCount(const std::string& text) {
    int lines = (int)std::count(text.begin(), text.end(), '\n');
    return lines + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Where a block comment still open at the end of LINE leaves the next: an
// #include inside one is no directive.
bool commentOpenAfter(const std::string& line, bool open) {
    for (size_t i = 0; i < line.size(); i++) {
        bool pair = i + 1 < line.size();
        if (open && pair && line[i] == '*' && line[i + 1] == '/') {
            open = false;
            i++;
        } else if (!open && pair && line[i] == '/' && line[i + 1] == '/') {
            return false;
        } else if (!open && pair && line[i] == '/' && line[i + 1] == '*') {
            open = true;
            i++;
        }
    }
    return open;
}

// Each line of TEXT without its line end, 1-based, and where the rest of an
// #include starts (none where it is none): one outside a block comment.
template <typename Visit> void eachLine(const std::string& text, Visit visit) {
    bool inComment = false;
    size_t at = 0;
    for (int line = 1; at < text.size(); line++) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string content = text.substr(at, end - at);
        at = end + 1;
        if (!content.empty() && content.back() == '\r')
            content.pop_back();
        if (!visit(content, line, inComment ? none : afterInclude(content)))
            return;
        inComment = commentOpenAfter(content, inComment);
    }
}

// The #version of a source: the first thing in it but blanks and comments.
// Without one, GLSL 1.10.
void versionOf(const std::string& text, int& version, bool& es) {
    version = 110;
    es = false;
    size_t i = 0;
    for (;;) {
        while (i < text.size() && std::isspace((unsigned char)text[i]))
            i++;
        if (text.compare(i, 2, "//") == 0)
            i = text.find('\n', i);
        else if (text.compare(i, 2, "/*") == 0)
            i = text.find("*/", i + 2);
        else
            break;
        if (i == std::string::npos)
            return;
        i += text[i] == '*' ? 2 : 1;
    }
    std::smatch m;
    std::string line = text.substr(i, std::min(text.find('\n', i) - i, longestVersionLine));
    if (!std::regex_search(line, m, versionLine))
        return;
    version = (int)std::min(std::stol(m[1].str().substr(0, 6)), 100000L);
    es = version == 100 || m[2] == "es";
}

SourceFile resolve(const SourceFile& from, const std::string& name) {
    fs::path named(name);
    if (named.is_absolute())
        return {named.lexically_normal().string(), named.lexically_normal().string()};
    fs::path path = fs::path(from.path).parent_path() / named;
    fs::path shown = fs::path(from.shown).parent_path() / named;
    return {path.lexically_normal().string(), shown.lexically_normal().string()};
}

const std::string largestSourceText = std::to_string(largestShaderSource >> 20) + " MiB";

} // namespace

// Walks the files depth first, writing their lines and #line directives and
// the map of where each came from; stops at the first #include that fails.
class Expander {
  public:
    Expander(const SourceFile& main, const std::string& text, Expansion& out)
        : out_(out), map_(out.map) {
        int version = 110;
        bool es = false;
        versionOf(text, version, es);
        exact_ = lineDirectiveNamesNextLine(version, es);
        map_.lineCounts_[0] = lineCount(text);
        nextBase_ = map_.lineCounts_[0];
        std::vector<std::string> chain = {main.path};
        expand(0, text, chain);
    }

  private:
    void expand(int file, const std::string& text, std::vector<std::string>& chain) {
        eachLine(text, [&](const std::string& content, int line, size_t rest) {
            if (rest != none)
                include(file, line, content, rest, chain);
            else
                emit(content, file, line);
            return !out_.error;
        });
    }

    void include(int file, int line, const std::string& content, size_t rest,
                 std::vector<std::string>& chain) {
        const SourceFile& from = map_.files_[file];
        std::string name;
        int column = 0; // the opening quote's
        if (!quotedName(content, rest, name, column)) {
            int hash = (int)content.find('#') + 1;
            fail(from, line, hash,
                 "#include takes a file name in double quotes: #include \"FILE\"");
            return;
        }
        std::string head = "#include \"" + name + "\": ";
        SourceFile named = resolve(from, name);
        note(named);
        if (std::find(chain.begin(), chain.end(), named.path) != chain.end()) {
            fail(from, line, column, head + "an include cycle: " + chainText(chain, named));
            return;
        }
        if ((int)chain.size() > deepestInclude) {
            fail(from, line, column,
                 head + "includes nest more than " + std::to_string(deepestInclude) + " deep");
            return;
        }
        std::string text, why;
        if (readRegularFile(named.path.c_str(), largestShaderSource, text, why) != FileRead::done) {
            fail(from, line, column, head + named.shown + " cannot be read: " + why);
            return;
        }
        int index = (int)map_.files_.size();
        map_.files_.push_back(named);
        map_.bases_.push_back(nextBase_);
        map_.lineCounts_.push_back(lineCount(text));
        nextBase_ += map_.lineCounts_.back();
        emit(directive(index, 1), file, line);
        chain.push_back(named.path);
        expand(index, text, chain);
        chain.pop_back();
        if (out_.error)
            return;
        if (out_.text.size() > largestShaderSource) {
            fail(from, line, column,
                 head + "with it the source holds more than " + largestSourceText);
            return;
        }
        emit(directive(file, line + 1), file, line);
    }

    // "#line N F": the next line is file F's line LINE.
    std::string directive(int file, int line) const {
        int number = map_.bases_[file] + line - (exact_ ? 0 : 1);
        return "#line " + std::to_string(number) + " " + std::to_string(file);
    }

    void emit(const std::string& content, int file, int line) {
        out_.text += content + "\n";
        textLine_++;
        std::vector<SourceMap::Run>& runs = map_.runs_;
        if (!runs.empty()) {
            SourceMap::Run& last = runs.back();
            if (last.file == file && last.firstLine + last.count == line) {
                last.count++;
                return;
            }
        }
        runs.push_back({textLine_, 1, file, line});
    }

    void note(const SourceFile& named) {
        for (const SourceFile& known : out_.included)
            if (known.path == named.path)
                return;
        out_.included.push_back(named);
    }

    void fail(const SourceFile& from, int line, int column, const std::string& message) {
        out_.error = IncludeError{from.shown, line, column, message};
    }

    // "a.frag -> lib/b.glsl -> a.frag", by the names the messages give.
    std::string chainText(const std::vector<std::string>& chain, const SourceFile& again) const {
        std::string text;
        for (const std::string& path : chain)
            for (const SourceFile& file : map_.files_)
                if (file.path == path) {
                    text += file.shown + " -> ";
                    break;
                }
        return text + again.shown;
    }

    Expansion& out_;
    SourceMap& map_;
    bool exact_ = false;
    int nextBase_ = 0;
    int textLine_ = 0;
};

Expansion expandIncludes(const SourceFile& main, const std::string& text) {
    Expansion out{"", SourceMap(main), {}, std::nullopt};
    bool includes = false;
    eachLine(text, [&](const std::string&, int, size_t rest) {
        includes = rest != none;
        return !includes;
    });
    if (!includes) {
        out.text = text;
        return out;
    }
    Expander expander(main, text, out);
    return out;
}
