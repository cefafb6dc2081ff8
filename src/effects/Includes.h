// #include "FILE" in the sources of the user's effects: each such line is
// replaced by the file's text, found from the folder of the file it stands in,
// between #line directives, and a map keeps where every line came from, so
// that what the GL's log says is placed in its own file, line and column. A
// source that includes nothing goes to the GL as it is.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Includes nested deeper than this are refused: no real shader needs more,
// and a chain of files that include each other's copies stops here.
inline constexpr int deepestInclude = 16;

// Whether "#line N" makes the next line N, as from GLSL 3.30 and ES 3.00 on,
// rather than N + 1, as before.
bool lineDirectiveNamesNextLine(int version, bool es);

// A file of the sources: its absolute path, and its name as the messages give
// it (an included file's from its includer's).
struct SourceFile {
    std::string path;
    std::string shown;
};

// Where the lines of an expanded source came from. Its files are the main
// file, 0, and each inclusion in the order met (a file included twice is two
// of them). The #line directives give each inclusion's lines numbers of their
// own, after those of the files before it, so that a number alone tells the
// file: Mesa's compiler says source string 0 for all but its syntax errors.
class SourceMap {
  public:
    explicit SourceMap(const SourceFile& main = {});

    struct Line {
        int file; // of files()
        int line; // 1-based in that file
    };
    // Of a line of the expanded text, 1-based; a #line directive stands for
    // the #include it replaced.
    Line ofTextLine(int line) const;
    // Of a line as the compiler numbers it after the #line directives.
    Line ofNumber(int number) const;
    const std::vector<SourceFile>& files() const { return files_; }

  private:
    friend class Expander;
    struct Run {
        int firstTextLine, count, file, firstLine;
    };
    std::vector<SourceFile> files_;
    std::vector<int> bases_, lineCounts_; // of each file
    std::vector<Run> runs_;               // none: the text is the main file's own
};

// An #include that could not be expanded, at its line in the file that holds
// it: a file that cannot be read, a cycle, nesting too deep, a source grown
// too large, a line that is not #include "FILE".
struct IncludeError {
    std::string file; // shown
    int line, column;
    std::string message;
};

struct Expansion {
    std::string text; // what the GL is given
    SourceMap map;
    // Every file an #include named, in the order met, whether it was read or
    // not: a save of any of them changes the expansion.
    std::vector<SourceFile> included;
    std::optional<IncludeError> error; // text and map are then of no use
};

// Expands the includes of TEXT, the content of MAIN.
Expansion expandIncludes(const SourceFile& main, const std::string& text);
