// The docs' tables of the keys, the options, the commands and the maps'
// words say what the program's own tables say: every row of such a table in
// the README or docs/ is the program's row, word for word (markdown aside),
// and docs/reference.md holds them all. A failure prints the table the
// program makes, to paste.
#include "app/Keys.h"
#include "materials/Material.h"
#include "options/CommandLine.h"
#include "options/Commands.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The values index headers in markdown(), so keys is 0 and words is 3; a new kind needs its place
// in both, and its header word in kindOf().
enum class Kind { keys, options, commands, words };

// The first cell is what a row is looked up by, the second the text that has to agree; further
// columns are not kept.
struct Row {
    std::string first, second;
};

// What a table says, its markdown taken off: code quotes, escaped bars and
// links' targets.
std::string plain(std::string cell) {
    // A link keeps only its label: "[keys](keys.md)" becomes "keys".
    cell = std::regex_replace(cell, std::regex(R"(\[([^\]]*)\]\([^)]*\))"), "$1");
    cell = std::regex_replace(cell, std::regex("`"), "");
    // cells() leaves the backslash before an escaped bar; it goes here, so that the text can equal
    // the program's bare "|".
    cell = std::regex_replace(cell, std::regex(R"(\\\|)"), "|");
    cell = std::regex_replace(cell, std::regex(R"(\s+)"), " ");
    size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
    // In a blank cell first is npos, which substr would throw on.
    return first == std::string::npos ? "" : cell.substr(first, last - first + 1);
}

// Starts after the leading bar and stores a cell only when a bar closes it: "| a | b |" gives " a
// " and " b ", and text after the last bar is dropped.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    for (size_t i = 1; i < line.size(); i++) {
        // An escaped bar belongs to the cell, so both characters are taken at once, before the bar
        // can end it.
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
            cell += "\\|";
            i++;
        } else if (line[i] == '|') {
            out.push_back(cell);
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return out;
}

// Leaves kind untouched when it returns false; a header of fewer than two cells is no known table.
bool kindOf(const std::vector<std::string>& header, Kind& kind) {
    static const std::map<std::string, Kind> kinds = {{"Input", Kind::keys},
                                                      {"Option", Kind::options},
                                                      {"Command", Kind::commands},
                                                      {"Map", Kind::words}};
    auto found = header.size() >= 2 ? kinds.find(plain(header[0])) : kinds.end();
    if (found == kinds.end())
        return false;
    kind = found->second;
    return true;
}

// The tables of a markdown file, by kind.
std::multimap<Kind, Row> tablesOf(const fs::path& file) {
    std::multimap<Kind, Row> rows;
    std::ifstream in(file);
    std::string line;
    // Only a starting value: it is read once kindOf() has set it.
    Kind kind = Kind::keys;
    bool inTable = false;
    for (int n = 0; std::getline(in, line); n++) {
        bool tableLine = !line.empty() && line[0] == '|';
        if (!tableLine) {
            inTable = false;
            continue;
        }
        std::vector<std::string> row = cells(line);
        if (!inTable) {
            inTable = kindOf(row, kind);
            // Consumed here, or "|---|---|" would be stored as a row.
            std::getline(in, line); // the header's rule
            // A table of no known kind is read to its end, or its next row would be tried as a
            // header. The line that stops the loop is no table line, so nothing is lost with it.
            if (!inTable)
                for (; std::getline(in, line) && !line.empty() && line[0] == '|';)
                    ;
            continue;
        }
        if (row.size() >= 2)
            rows.insert({kind, {plain(row[0]), plain(row[1])}});
    }
    return rows;
}

// The program's rows, as the docs write their first cells.
std::multimap<Kind, Row> programRows() {
    // A multimap keeps equal keys in the order of insertion, so markdown() prints the rows in the
    // order of the program's tables.
    std::multimap<Kind, Row> rows;
    for (const KeyBinding& key : keyBindings())
        rows.insert({Kind::keys, {key.shown, key.does}});
    // A blank goes in only where a dash follows the comma: "-a,-b" becomes "-a, -b".
    for (const OptionHelp& option : optionHelp())
        rows.insert({Kind::options,
                     {std::regex_replace(option.names, std::regex(",-"), ", -"), option.does}});
    for (const CommandHelp& command : commandHelp())
        rows.insert({Kind::commands, {command.usage, command.does}});
    // Paired with Role by number, so the names must stand in the order of its values.
    const char* const roles[] = {"colour", "height", "normal"};
    for (int role = 0; role < 3; role++) {
        std::string words;
        for (const std::string& word : mapWords((Role)role))
            words += (words.empty() ? "" : ", ") + word;
        rows.insert({Kind::words, {roles[role], words}});
    }
    return rows;
}

// The first words are those kindOf() knows, so a pasted table is recognised when read back.
const char* const headers[] = {"| Input | Action |", "| Option | Effect |", "| Command | Does |",
                               "| Map | Words |"};

// The program's table of a kind, in markdown.
std::string markdown(Kind kind) {
    std::string text = std::string(headers[(int)kind]) + "\n|---|---|\n";
    const std::multimap<Kind, Row> rows = programRows();
    auto [first, last] = rows.equal_range(kind);
    for (auto it = first; it != last; ++it) {
        std::string cell = it->second.first, does = it->second.second;
        // The reverse of what plain() does: "a|b" is written "a\|b", or cells() would cut it in
        // two.
        for (std::string* s : {&cell, &does})
            *s = std::regex_replace(*s, std::regex(R"(\|)"), "\\|");
        text += "| `" + cell + "` | " + does + " |\n";
    }
    return text;
}

// The paths are relative, so the tests must run from the directory that holds README.md and docs;
// folders inside docs are not searched.
std::vector<fs::path> documents() {
    std::vector<fs::path> files = {"README.md"};
    for (const fs::directory_entry& entry : fs::directory_iterator("docs"))
        if (entry.path().extension() == ".md")
            files.push_back(entry.path());
    return files;
}

TEST(ReferenceTest, EveryTableRowIsTheProgramsOwn) {
    const std::multimap<Kind, Row> program = programRows();
    for (const fs::path& file : documents()) {
        for (const auto& [kind, row] : tablesOf(file)) {
            bool found = false;
            auto [first, last] = program.equal_range(kind);
            for (auto it = first; it != last && !found; ++it)
                if (it->second.first == row.first) {
                    found = true;
                    // Not an ASSERT, so one run reports each row that differs.
                    EXPECT_EQ(row.second, it->second.second)
                        << file << ": the row of " << row.first << " says otherwise than the "
                        << "program; its table:\n"
                        << markdown(kind);
                }
            EXPECT_TRUE(found) << file << ": " << row.first << " is not the program's; its table:\n"
                               << markdown(kind);
        }
    }
}

// The other direction: a row the docs leave out. First cells are enough, since the test above also
// reads this file and compares the second ones.
TEST(ReferenceTest, TheReferenceHoldsEveryRow) {
    std::multimap<Kind, Row> reference = tablesOf("docs/reference.md");
    for (const auto& [kind, row] : programRows()) {
        bool found = false;
        auto [first, last] = reference.equal_range(kind);
        for (auto it = first; it != last; ++it)
            found = found || it->second.first == row.first;
        EXPECT_TRUE(found) << "docs/reference.md lacks " << row.first << "; the table:\n"
                           << markdown(kind);
    }
}

} // namespace
