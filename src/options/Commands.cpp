/*
 * Turns one line of text into a Command, and makes the help that describes each command. One table
 * drives both: a row gives a command's name, the way its argument is read, its usage text and its
 * bounds. Parsing splits the line into words, finds the row by the first word and hands the rest
 * to the reader for that kind of argument. Each reader returns an empty string on success and
 * otherwise a message, which the caller prefixes or passes on. The folder for relative file names
 * is shared state, so it has to be set before commands that name files are parsed.
 */
#include "options/Commands.h"

#include "effects/Effects.h"
#include "materials/Material.h"
#include "record/Recording.h"
#include "text/NumberText.h"
#include "text/Readers.h"
#include "workbench/Verbs.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

const double longestWait = 3600.0; // seconds
// Bounds both `frames` and the frame count of `record`, and both help texts print it.
const int mostFrames = 100000;
const int mostUniformValues = 4; // of a vec4

// How a command's words after its name are read.
enum class Takes {
    nothing,
    word,      // help's optional command
    anEffect,  // an effect, or none
    effect,    // 1 to the effects
    set,       // 1 to the sets, or next
    whole,     // lowest to highest
    onOff,     //
    numbers,   // exactly lowest of them
    number,    // lowest to highest
    axis,      // x, y or z
    uniform,   // NAME [VALUE[,VALUE...]]
    file,      // the rest of the line
    recording, // FILE FRAMES: the rest of the line but its last word, then 1 to highest
    pairOrOff, // A,B of the effects, or off
};

// What lowest and highest mean depends on takes: a range for number and whole, but for numbers
// lowest is how many values are expected. The upper bound of effect and set comes from
// CommandLimits instead, so their highest stays 0.
struct VerbInfo {
    const char* word;
    Verb verb;
    Takes takes;
    const char* usage;
    double lowest, highest;
};

// Rows are matched by position with the texts in doings, so a row added, removed or moved here
// needs the same change there. The usage must begin with the word and one space, because the
// numbers reader cuts that much off to get the bare form.
const VerbInfo verbs[] = {
    {"help", Verb::help, Takes::word, "help [COMMAND]", 0, 0},
    {"shader", Verb::shader, Takes::effect, "shader N", 1, 0},
    {"set", Verb::set, Takes::set, "set N|next", 1, 0},
    {"method", Verb::method, Takes::whole, "method N", 1, drawMethods},
    {"light", Verb::light, Takes::numbers, "light X,Y,Z", 3, 0},
    {"orbit", Verb::orbit, Takes::onOff, "orbit on|off", 0, 0},
    {"animate", Verb::animate, Takes::onOff, "animate on|off", 0, 0},
    {"rotate", Verb::rotate, Takes::numbers, "rotate DEG,X,Y,Z", 4, 0},
    {"view", Verb::view, Takes::axis, "view x|y|z", 0, 0},
    {"fov", Verb::fov, Takes::number, "fov DEG", narrowestFieldOfView, widestFieldOfView},
    {"reload", Verb::reload, Takes::nothing, "reload", 0, 0},
    {"depth", Verb::depth, Takes::number, "depth D", 0, deepestRelief},
    {"bias", Verb::bias, Takes::number, "bias B", -deepestRelief, deepestRelief},
    {"uniform", Verb::uniform, Takes::uniform, "uniform NAME [VALUE[,VALUE...]]", 0, 0},
    {"uniforms", Verb::uniforms, Takes::nothing, "uniforms", 0, 0},
    {"screenshot", Verb::screenshot, Takes::file, "screenshot FILE", 0, 0},
    {"record", Verb::record, Takes::recording, "record FILE FRAMES", 1, mostFrames},
    {"overlay", Verb::overlay, Takes::onOff, "overlay on|off", 0, 0},
    {"panel", Verb::panel, Takes::onOff, "panel on|off", 0, 0},
    {"compare", Verb::compare, Takes::pairOrOff, "compare A,B|A,reference|off", 0, 0},
    {"divider", Verb::divider, Takes::number, "divider SHARE", 0, 1},
    {"state", Verb::state, Takes::nothing, "state", 0, 0},
    {"wait", Verb::wait, Takes::number, "wait SECONDS", 0, longestWait},
    {"frames", Verb::frames, Takes::whole, "frames N", 1, mostFrames},
    {"cancel", Verb::cancel, Takes::nothing, "cancel", 0, 0},
    {"accuracy", Verb::accuracy, Takes::anEffect, "accuracy [N]", 0, 0},
    {"quit", Verb::quit, Takes::nothing, "quit", 0, 0},
};

// What each command does, in the table's order, as `help` says it.
std::vector<std::string> doings(const CommandLimits& limits) {
    // The limits are passed in, not fixed, so the help names the effect count that holds when it
    // is asked for.
    const std::string effects = "1 to " + std::to_string(limits.effects);
    std::string methods;
    for (int m = 0; m < drawMethods; m++)
        methods += (m ? ", " : "") + std::to_string(m + 1) + " " + drawMethodNames[m];
    // One text for each row of verbs: commandHelp indexes this list by row number, so a shorter
    // list would be read past its end.
    return {
        "lists the commands, or says what COMMAND does",
        "selects effect N, " + effects,
        "selects texture set N: 1 (low relief), 2 (deep relief), 3 and up the materials; next "
        "steps to the next that can be shown",
        "particles as " + methods,
        "places light 0 in eye space; an orbit keeps Z",
        "the light's orbit",
        "the rain's animation",
        "the scene turned by DEG degrees about the axis, held still",
        "the view snapped so that the named axis points at you",
        "the field of view, " + numberText(narrowestFieldOfView) + " to " +
            numberText(widestFieldOfView) + " degrees",
        "rebuilds every program from its files",
        "the selected set's relief depth (heightScale), 0 to " + numberText(deepestRelief),
        "the selected set's perspectiveBias, -" + numberText(deepestRelief) + " to " +
            numberText(deepestRelief),
        "sets a uniform of the selected program by name; without a value clears the setting",
        "prints the selected program's active uniforms, one line",
        "writes the next frame to FILE, as --screenshot writes it",
        "records FRAMES frames from this view to FILE, as --record does at " +
            numberText((float)defaultFramesPerSecond) + " frames a second; 1 to " +
            std::to_string(mostFrames),
        "the text overlay",
        "the panel: every setting and the selected program's uniforms as controls, its errors, "
        "the frame times",
        "effect A left of a divider, effect B (selected) right of it, each " + effects +
            "; A,reference: effect A (selected) beside the relief it imitates, drawn exactly "
            "(slow); "
            "off ends the comparison",
        "moves the comparison's divider to SHARE of the width from the left, 0 to 1",
        "prints the state line: the command line that starts the program showing this view",
        "holds the next commands back, 0 to " + numberText((float)longestWait) + " seconds",
        "holds the next commands back for N frames, 1 to " + std::to_string(mostFrames),
        "ends a wait or frames at once: read as soon as it comes, while they hold the others back",
        "prints effect N's error (the selected one's without N) against its reference in this "
        "view: mean, 99th percentile and largest in 8-bit levels, PSNR; slow",
        "ends the program",
    };
}

std::string filesFolder; // relative screenshot files are named from here

// The match is exact, case included. The pointer leads into the constant table and so stays valid;
// null means no such command.
const VerbInfo* findVerb(const std::string& word) {
    for (const VerbInfo& info : verbs)
        if (word == info.word)
            return &info;
    return nullptr;
}

// Edits (insertions, deletions, replacements) from one word to the other.
size_t editDistance(const std::string& a, const std::string& b) {
    // One row of the usual distance table is enough: after round i, row[j] is the distance from
    // the first i letters of a to the first j letters of b.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); j++)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); i++) {
        // Keeps the previous round's value for j - 1, which the row has overwritten by the time
        // the replacement step needs it.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); j++) {
            size_t above = row[j];
            // Only a is lowered, since b comes from the table, whose words are all lower case;
            // "Help" is thus at distance 0 from "help". The cast is needed because tolower is
            // undefined for negative char values.
            bool same = std::tolower((unsigned char)a[i - 1]) == b[j - 1];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The command a mistyped word most likely meant: within two edits, and
// closer than any other.
const char* nearestCommand(const std::string& word) {
    const char* nearest = nullptr;
    // Starting at 3 lets through distances of 0 to 2 only. The strict comparison below keeps the
    // earlier row when two are equally near.
    size_t best = 3;
    for (const VerbInfo& info : verbs) {
        size_t distance = editDistance(word, info.word);
        if (distance < best) {
            best = distance;
            nearest = info.word;
        }
    }
    return nearest;
}

// Any run of spaces and tabs separates words, so a blank line gives an empty list.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    for (;;) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos)
            return words;
        // At the last word end is npos: substr then takes all that is left, and the next search
        // starts past the end and finishes the loop.
        size_t end = line.find_first_of(" \t", at);
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

// Digits, dots and brackets may not come first, so "lights[0].color" passes and "0lights" does
// not. Characters are judged one by one; whether brackets pair up is not checked.
bool isNameCharacter(char c, bool first) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return letter || (!first && ((c >= '0' && c <= '9') || c == '.' || c == '[' || c == ']'));
}

// A GLSL name as the GL lists it: a member of a struct or an element of an
// array included.
bool isUniformName(const std::string& name) {
    if (name.empty() || name.size() > 255)
        return false;
    for (size_t i = 0; i < name.size(); i++)
        if (!isNameCharacter(name[i], i == 0))
            return false;
    return true;
}

// Clears what values held before, then keeps the text as typed beside the numbers read from it.
// The text is set even when the reading fails.
std::string readUniformValues(const std::string& text, UniformValues& values) {
    values = UniformValues();
    values.text = text;
    return readNumberList(text, mostUniformValues, values.values, values.count);
}

std::string readUniformName(const std::string& text, std::string& name) {
    if (!isUniformName(text))
        return quoted(text) + " is not a uniform's name";
    name = text;
    return "";
}

// FILE FRAMES: the file may hold spaces, the count is the last word.
std::string readRecording(const VerbInfo& info, const std::string& rest, Command& command) {
    // "my clip 120" splits at its last blank into the count 120 and the file "my clip". The caller
    // has trimmed rest, so the last word is never empty.
    size_t space = rest.find_last_of(" \t");
    if (space == std::string::npos)
        return std::string("expects '") + info.usage + "'";
    std::string error =
        readWhole(rest.substr(space + 1), (int)info.lowest, (int)info.highest, command.number);
    // Searching back from the blank drops the whole run before the count, so extra spaces there do
    // not end up in the file name.
    std::string file = rest.substr(0, rest.find_last_not_of(" \t", space) + 1);
    if (error.empty())
        error = readOutputFile(file, filesFolder, command.text);
    // The form is read only for its error and then dropped, so a file name that gives none is
    // refused while parsing.
    RecordForm form;
    return error.empty() ? readRecordForm(command.text, form) : error;
}

// For "off" the command is left as it came, with on as a fresh Command has it. "3,reference" gives
// the values 3 and 0 with reference set.
std::string readEffects(const std::string& value, int effects, Command& command) {
    if (value == "off")
        return "";
    int a = 0, b = 0;
    if (!readComparison(value, effects, a, b, command.reference).empty())
        return quoted(value) + " is not off, A,B or A,reference with each from 1 to " +
               std::to_string(effects);
    command.on = true;
    command.values[0] = (float)a;
    command.values[1] = (float)b;
    return "";
}

// What follows the command's name; the words say how many were given.
std::string readArguments(const VerbInfo& info, const std::vector<std::string>& words,
                          const std::string& rest, const CommandLimits& limits, Command& command) {
    // words holds at least the command's name, which parseCommand makes sure of; otherwise this
    // subtraction would wrap around.
    size_t given = words.size() - 1;
    std::string expects = std::string("expects '") + info.usage + "'";
    // Files and recordings are read from rest, not from words, so that blanks inside a file name
    // survive.
    if (info.takes == Takes::file)
        return rest.empty() ? expects : readOutputFile(rest, filesFolder, command.text);
    if (info.takes == Takes::recording)
        return readRecording(info, rest, command);
    // The values have to be one word: "uniform a 1, 2" counts three arguments and is refused. With
    // the name alone, command.uniform stays as a fresh Command has it.
    if (info.takes == Takes::uniform) {
        if (given < 1 || given > 2)
            return expects;
        std::string error = readUniformName(words[1], command.text);
        if (error.empty() && given == 2)
            error = readUniformValues(words[2], command.uniform);
        return error;
    }
    if (info.takes == Takes::anEffect) {
        if (given > 1)
            return expects;
        return given == 1 ? readWhole(words[1], 1, limits.effects, command.number) : "";
    }
    if (info.takes == Takes::word) {
        if (given > 1)
            return expects;
        command.text = given == 1 ? words[1] : "";
        if (!command.text.empty() && !findVerb(command.text))
            return quoted(command.text) + " is not a command ('help' lists them)";
        return "";
    }
    // The kinds left take exactly one word, or none for nothing. In that last case value below is
    // the command's own name, and the default branch ignores it.
    if (given != (info.takes == Takes::nothing ? 0u : 1u))
        return expects;
    const std::string& value = words.back();
    switch (info.takes) {
    case Takes::effect:
        return readWhole(value, 1, limits.effects, command.number);
    // For "next" command.number is left untouched, which is how it differs from a numbered set.
    case Takes::set:
        // The next set, as key s steps.
        return value == "next" ? "" : readWhole(value, 1, limits.sets, command.number);
    case Takes::whole:
        return readWhole(value, (int)info.lowest, (int)info.highest, command.number);
    case Takes::pairOrOff:
        return readEffects(value, limits.effects, command);
    case Takes::onOff:
        if (value != "on" && value != "off")
            return quoted(value) + " is not on or off";
        command.on = value == "on";
        return "";
    case Takes::axis:
        if (value != "x" && value != "y" && value != "z")
            return quoted(value) + " is not x, y or z";
        command.axis = value[0];
        return "";
    case Takes::number: {
        std::string error = readNumber(value, info.lowest, info.highest, command.values[0]);
        // Every command of this kind fills both fields, whether its number is a time or not.
        command.seconds = command.values[0];
        return error;
    }
    case Takes::numbers:
        if (info.verb == Verb::rotate)
            return readRotation(value, command.values);
        // Skips the word and its space in the usage: for light that is 5 + 1 characters, which
        // leaves "X,Y,Z" as the form to expect.
        return readNumbers(value, (int)info.lowest, info.usage + std::string(info.word).size() + 1,
                           command.values);
    default:
        return "";
    }
}

} // namespace

std::vector<CommandHelp> commandHelp() {
    std::vector<std::string> does = doings(currentLimits());
    std::vector<CommandHelp> help;
    for (size_t i = 0; i < std::size(verbs); i++)
        help.push_back({verbs[i].usage, does[i]});
    return help;
}

// Returns an empty string for a word that is not exactly a command's name.
std::string helpOf(const std::string& word) {
    std::vector<CommandHelp> help = commandHelp();
    for (size_t i = 0; i < std::size(verbs); i++)
        if (word == verbs[i].word)
            return std::string(help[i].usage) + ": " + help[i].does;
    return "";
}

CommandLimits currentLimits() {
    return {effectCount(), setCount()};
}

// Affects only lines parsed afterwards; the folder stays in force until the next call.
void nameFilesFrom(const std::string& folder) {
    filesFolder = folder;
}

// Returns an empty string on success. An empty line or unknown name leaves command as it was, but
// a bad argument leaves it reset and perhaps partly filled, so use it only when no error came
// back.
std::string parseCommand(const std::string& line, Command& command, const CommandLimits& limits) {
    std::vector<std::string> words = splitWords(line);
    if (words.empty())
        return "an empty line is not a command";
    const VerbInfo* info = findVerb(words[0]);
    if (!info) {
        const char* nearest = nearestCommand(words[0]);
        return quoted(words[0]) + " is not a command (" +
               (nearest ? "did you mean '" + std::string(nearest) + "'? " : "") +
               "'help' lists them)";
    }
    // Readers skip the fields that an argument leaves out, so a Command used again must not carry
    // over values from an earlier line.
    command = Command();
    command.verb = info->verb;
    // Only blanks can precede the first word, so find hits that word itself. In "  screenshot  my
    // view " it ends at 12 and the rest runs from 14 to 20, giving "my view" with its inner space
    // kept.
    size_t afterWord = line.find(words[0]) + words[0].size();
    size_t restStart = line.find_first_not_of(" \t", afterWord);
    size_t restEnd = line.find_last_not_of(" \t");
    std::string rest =
        restStart == std::string::npos ? "" : line.substr(restStart, restEnd + 1 - restStart);
    std::string error = readArguments(*info, words, rest, limits, command);
    return error.empty() ? error : std::string(info->word) + ": " + error;
}

// Looks at the last command only, and it must parse in full: "quit now" does not count, nor does a
// quit followed by something else.
bool endsInQuit(const std::vector<std::string>& commands) {
    Command last;
    return !commands.empty() && parseCommand(commands.back(), last).empty() &&
           last.verb == Verb::quit;
}

std::string readComparison(const std::string& text, int effects, int& a, int& b, bool& reference) {
    const std::string withReference = ",reference";
    // The text must be longer than the suffix, so ",reference" alone is read as a pair. In
    // "3,reference" the last 10 of 11 characters match, and "3" remains as the effect.
    reference =
        text.size() > withReference.size() &&
        text.compare(text.size() - withReference.size(), std::string::npos, withReference) == 0;
    if (!reference)
        return readPair(text, effects, a, b);
    // Effects count from 1, so 0 marks that there is no second one.
    b = 0;
    return readWhole(text.substr(0, text.size() - withReference.size()), 1, effects, a);
}

std::string readUniformAssignment(const std::string& text, std::string& name,
                                  UniformValues& values) {
    // The first equals sign divides the text: "a=1,2" gives the name "a" and the values "1,2". The
    // name is already set if the values then fail.
    size_t equals = text.find('=');
    if (equals == std::string::npos)
        return quoted(text) + " is not NAME=VALUE[,VALUE...]";
    std::string error = readUniformName(text.substr(0, equals), name);
    return error.empty() ? readUniformValues(text.substr(equals + 1), values) : error;
}

std::string readUniformOption(const std::string& text, UniformOption& uniform) {
    size_t colon = text.find(':');
    size_t equals = text.find('=');
    std::string assignment = text;
    // Stays 0 when the text names no effect, as numbers given start at 1.
    uniform.effect = 0;
    // A colon counts only before the first equals sign, so "2:a=1" names effect 2 while a colon
    // among the values is left to their reader. Without an equals sign npos is the largest value,
    // so any colon counts.
    if (colon != std::string::npos && colon < equals) {
        // Any positive int passes here; the number is not compared with how many effects there
        // are.
        std::string error = readWhole(text.substr(0, colon), 1, INT_MAX, uniform.effect);
        if (!error.empty())
            return quoted(text) + " is not [N:]NAME=VALUE[,VALUE...]: " + error;
        assignment = text.substr(colon + 1);
    }
    return readUniformAssignment(assignment, uniform.name, uniform.values);
}
