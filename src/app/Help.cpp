/*
 * Builds the tail of the help text as one string and returns it; nothing is printed here. Key rows
 * come from keyBindings() and command rows from commandHelp(), in the order of their tables, so a
 * row added there shows up without an edit here. Each row goes through entry, which sets the left
 * column and has wrapped fill the right one. The fixed text at the end is added as it stands, its
 * line breaks set by hand.
 */
#include "app/Help.h"

#include "app/Keys.h"
#include "materials/Material.h"
#include "options/Commands.h"

#include <algorithm>

namespace {

const size_t helpWidth = 100; // columns
const size_t keyColumn = 20;  // where a key's or a command's line starts

// Words as they fit the width, every line after the first indented to column.
std::string wrapped(const std::string& text, size_t column) {
    // line holds words alone; the indent goes straight into out, hence column is added in the
    // width test. The first line gets no indent, so the caller must already stand at column.
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        std::string word = text.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        // At column 20 a line holds 80 characters: after 74, a space and a 5-letter word reach
        // exactly 100 and stay, a 6-letter word moves down. An empty line takes any word, so an
        // overlong one stands unbroken.
        if (!line.empty() && column + line.size() + 1 + word.size() > helpWidth) {
            out += line + "\n" + std::string(column, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

// "  shown             does", the text wrapped under itself.
std::string entry(const std::string& shown, const std::string& does) {
    std::string head = "  " + shown;
    // At least two spaces part the columns. "left-button drag" gives a head of 18 and stays on its
    // row; "right-button drag" gives 19, so its text starts on the next.
    head += head.size() + 1 < keyColumn ? std::string(keyColumn - head.size(), ' ')
                                        : "\n" + std::string(keyColumn, ' ');
    return head + wrapped(does, keyColumn) + "\n";
}

// "r, R" as the help lists keys: "r  R".
std::string keysShown(std::string shown) {
    // Ends because each pass removes a comma and adds none.
    for (size_t at; (at = shown.find(", ")) != std::string::npos;)
        shown.replace(at, 2, "  ");
    return shown;
}

const char* const howItRuns = R"(
A screenshot is the program's first frame: its frame-rate meter has measured
nothing yet, so it shows the outline with an empty bar, and the same arguments
on the same GL give the same bytes.

The window system's options -display NAME, -geometry WxH+X+Y, -direct,
-indirect, -iconic, -gldebug and -sync go to GLUT unchanged; -geometry places
the window, --size sizes it.

Exit status of --screenshot, --contact-sheet, --benchmark, --accuracy, --record,
--check and -e commands that end in quit: 0 when every file loaded and every
program built, 1 when anything failed (the picture or table is still written),
a command of -e or a --uniform included, or a recording could not be written;
2 for a usage error; 3 when there is no display or GL to draw with.

Without a display (no DISPLAY, or one that does not answer), and with
--headless whatever the display, the scripted modes draw offscreen through
EGL, the same pictures as in a window; the interactive run needs a display.

With --watch and --check, shader errors are printed on standard error as
compilers print them, FILE:LINE:COLUMN: error: MESSAGE, so that editors can
jump to them. --check draws no frame.
)";

} // namespace

std::string helpFooter() {
    std::string text = "Keys and mouse in the window:\n";
    for (const KeyBinding& binding : keyBindings())
        text += entry(keysShown(binding.shown), binding.does);
    text += "\nCommands, one a line, from standard input with --console and from -e "
            "(docs/console.md):\n";
    for (const CommandHelp& help : commandHelp())
        text += entry(help.usage, help.does);
    text += "\n" +
            wrapped("A material (--material DIR) becomes one more texture set, 3 and up; the maps "
                    "in DIR are found by the words of their names, in either case, between - _ . "
                    "or spaces (docs/materials.md):",
                    0) +
            "\n";
    const char* const roles[] = {"colour", "height", "normal"};
    const char* const after[] = {"", " (or the colour map's alpha)",
                                 ", with gl or dx for the convention (OpenGL's when unsaid)"};
    // role indexes both arrays and is cast to Role, so their order must follow that enum's values
    // 0 to 2.
    for (int role = 0; role < 3; role++) {
        std::string words;
        for (const std::string& word : mapWords((Role)role))
            words += (words.empty() ? "" : " ") + word;
        text += entry(roles[role], words + after[role]);
    }
    return text + howItRuns;
}
