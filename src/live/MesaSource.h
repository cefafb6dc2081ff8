// Mesa's preprocessor replayed, to take the places Mesa reports back to the
// file. Mesa reports places in two texts. Its preprocessor counts in the
// source with line continuations removed. Its compiler counts in the
// preprocessor's output, where each run of blanks and comments is one space,
// macros are expanded, the newlines inside a comment or removed with a
// continuation are made up after the line ends, those inside a macro's
// arguments are lost, and #line renumbers. MesaSource preprocesses as Mesa
// does and keeps, for every character of the output, the place in the file
// it came from.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// Line and column numbers are taken up to this, far above any source's, so
// that the sums made of them cannot overflow.
inline constexpr int largestNumber = 1 << 24;

// A place in the file: 1-based line and column, counted in characters, a tab
// one; column 0 when there is none.
struct Place {
    int line, column;
};

class MesaSource {
  public:
    // Replays the preprocessor over SOURCE, the GL's one source string.
    explicit MesaSource(const std::string& source);

    // The file's place of what the compiler reports at LINE and COLUMN.
    Place compilerPlace(int line, int column) const;
    // The file's place of what the preprocessor reports at LINE and COLUMN.
    Place preprocessorPlace(int line, int column) const;

    // A line of the preprocessor's output and the place of each character.
    struct OutputLine {
        int number; // as the compiler counts it
        int home;   // the file's line it stands for
        std::vector<Place> at;
    };

  private:
    int preprocessorToFileLine(int line) const;

    std::vector<OutputLine> output_;
    // From which file line on the preprocessor's numbers differ by how much.
    std::vector<std::pair<int, int>> renumbered_;
    // The places of each file line's characters, continuations removed.
    std::map<int, std::vector<Place>> fileLines_;
};
