/*
 * Turns a line of text into a Command and carries it out. The table of verbs drives the parsing:
 * parseCommand looks up the first word, readArguments checks what follows by the kind and range in
 * that row, and runCommand later switches on the verb and calls the workbench. Errors travel as
 * text, with an empty string for success. The readers for command-line options use the same number
 * checks. The folder for relative files must be set before a screenshot command is parsed, because
 * the path is resolved then and not when the command runs.
 */
#include "console/Commands.h"

#include "console/StateLine.h"
#include "materials/Material.h"
#include "shaderdev.h"
#include "workbench/Verbs.h"

#include <GL/glew.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

const double longestWait = 3600.0; // seconds
const int mostFrames = 100000;
// Text echoed in a message is cut after this many characters of it.
const size_t longestEcho = 40;

enum class Takes { nothing, whole, onOff, numbers, number, axis, uniform, file, pairOrOff };

// The usage text must begin with the word and one space, because readArguments skips that much of
// it to show the shape of the numbers alone.
struct VerbInfo {
    const char* word;
    Verb verb;
    Takes takes;
    const char* usage;
    double lowest, highest; // of whole, number; numbers: how many in lowest
};

// The help line lists the rows in this order. For the kind numbers, lowest may not exceed 4, the
// room that readArguments and Command have for values.
const VerbInfo verbs[] = {
    {"help", Verb::help, Takes::nothing, "help", 0, 0},
    {"shader", Verb::shader, Takes::whole, "shader N", 1, numberOfShaders},
    {"set", Verb::set, Takes::whole, "set N|next", 1, 0}, // highest: the sets given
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
    {"overlay", Verb::overlay, Takes::onOff, "overlay on|off", 0, 0},
    {"compare", Verb::compare, Takes::pairOrOff, "compare A,B|off", 1, numberOfShaders},
    {"divider", Verb::divider, Takes::number, "divider SHARE", 0, 1},
    {"state", Verb::state, Takes::nothing, "state", 0, 0},
    {"wait", Verb::wait, Takes::number, "wait SECONDS", 0, longestWait},
    {"frames", Verb::frames, Takes::whole, "frames N", 1, mostFrames},
    {"quit", Verb::quit, Takes::nothing, "quit", 0, 0},
};

std::string filesFolder; // relative screenshot files are named from here

// The match is exact, case included. The pointer leads into the static table, so it stays valid.
const VerbInfo* findVerb(const std::string& word) {
    for (const VerbInfo& info : verbs)
        if (word == info.word)
            return &info;
    return nullptr;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    for (;;) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos)
            return words;
        // For the last word end is npos; substr then stops at the end of the line, and the next
        // search from npos finds nothing and ends the loop.
        size_t end = line.find_first_of(" \t", at);
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

// Text from the input as a message shows it: printable, and not too long
// unless it names a file.
std::string echoed(const std::string& text, size_t longest = longestEcho) {
    std::string out;
    size_t i = 0;
    // The length is tested before each character is added, so an escape of four characters can
    // carry the text a little past the limit: from 39 to 43. The dots appear only when some input
    // was left over.
    for (; i < text.size() && out.size() < longest; i++) {
        // Unsigned, so that a byte such as 0xe9 prints as \xe9 and is not sign-extended to a
        // negative int.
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

std::string rangeText(double lowest, double highest) {
    char text[64];
    std::snprintf(text, sizeof text, "from %g to %g", lowest, highest);
    return text;
}

bool readWhole(const std::string& text, long lowest, long highest, int& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise make a good number fail.
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    // Refuses text without digits, text with anything after them such as '8x', and overflow. The
    // range is tested as a long, before the value is narrowed to int.
    if (end == text.c_str() || *end != '\0' || errno != 0 || value < lowest || value > highest)
        return false;
    out = (int)value;
    return true;
}

// Leaves end at the first character not read, so that a caller can demand the end of the text or
// go on after a comma. strtod also accepts 'inf' and 'nan', which the isfinite test turns away.
bool readNumber(const char* text, const char** end, double& out) {
    char* stop = nullptr;
    errno = 0;
    out = std::strtod(text, &stop);
    *end = stop;
    return stop != text && errno == 0 && std::isfinite(out);
}

std::string readNumberWithin(const std::string& text, double lowest, double highest, float& out) {
    const char* end = nullptr;
    double value = 0.0;
    // The range is tested on the double, before rounding to float. On failure out keeps its old
    // value.
    if (!readNumber(text.c_str(), &end, value) || *end != '\0' || value < lowest || value > highest)
        return echoed(text) + " is not a number " + rangeText(lowest, highest);
    out = (float)value;
    return "";
}

// One to most comma-separated numbers; count gets how many.
bool readNumberList(const std::string& text, int most, double* values, int& count) {
    // With most 3, '1,2,3' meets the end of the text after the third number and succeeds with
    // count 3. '1,2,3,4' leaves the loop after the third comma and fails, and '1,' fails because
    // no number follows the comma. Fewer than most is a success, so a caller that needs an exact
    // number must compare count. values must have room for most numbers.
    const char* p = text.c_str();
    for (count = 0; count < most;) {
        const char* end = nullptr;
        if (!readNumber(p, &end, values[count]))
            return false;
        count++;
        p = end;
        if (*p == '\0')
            return true;
        if (*p++ != ',')
            return false;
    }
    return false;
}

bool isNameCharacter(char c, bool first) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    // Digits, dots and brackets may follow but not lead: 'lights[0].colour' passes, '0light' does
    // not.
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

std::string readUniformValues(const std::string& text, UniformValues& values) {
    // Starts from a fresh value so that nothing of an earlier assignment remains. The text is kept
    // as it was typed, beside the numbers read from it.
    values = UniformValues();
    values.text = text;
    if (!readNumberList(text, 4, values.values, values.count))
        return echoed(text) + " is not one to four numbers separated by commas";
    return "";
}

std::string readUniformName(const std::string& text, std::string& name) {
    if (!isUniformName(text))
        return echoed(text) + " is not a uniform's name";
    name = text;
    return "";
}

// The folder that FILE goes into must exist, and FILE must not be a folder.
std::string readOutputFile(const std::string& text, std::string& file) {
    fs::path path(text);
    // An absolute path is taken as it stands; a relative one is joined to the folder once that has
    // been set.
    if (path.is_relative() && !filesFolder.empty())
        path = fs::path(filesFolder) / path;
    // With an error code, is_directory answers false on a failed lookup instead of throwing.
    std::error_code error;
    fs::path folder = path.parent_path();
    // A bare file name has an empty parent when no folder is set. That means the working
    // directory, so there is nothing to look up.
    if (!folder.empty() && !fs::is_directory(folder, error))
        return "the folder " + echoed(folder.string(), std::string::npos) + " does not exist";
    if (fs::is_directory(path, error))
        return echoed(text, std::string::npos) + " is a folder";
    file = path.string();
    return "";
}

// What follows the command's name; the words say how many were given.
std::string readArguments(const VerbInfo& info, const std::vector<std::string>& words,
                          const std::string& rest, int sets, Command& command) {
    size_t given = words.size() - 1;
    std::string expects = std::string("expects '") + info.usage + "'";
    // Takes the rest of the line instead of the split words, so a file name may contain blanks:
    // 'screenshot my shot.png' names one file.
    if (info.takes == Takes::file)
        return rest.empty() ? expects : readOutputFile(rest, command.text);
    if (info.takes == Takes::uniform) {
        // The value is optional. With the name alone, command.uniform stays as parseCommand's
        // reset left it and is handed on to setUniform like that.
        if (given < 1 || given > 2)
            return expects;
        std::string error = readUniformName(words[1], command.text);
        if (error.empty() && given == 2)
            error = readUniformValues(words[2], command.uniform);
        return error;
    }
    // File and uniform have returned by now, so what remains takes either no argument or exactly
    // one. A list must therefore be typed without blanks: 'light 1, 2, 3' counts as three
    // arguments and is refused.
    if (given != (info.takes == Takes::nothing ? 0u : 1u))
        return expects;
    // For a verb without arguments this is the verb itself, which the default case leaves unread.
    const std::string& value = words.back();
    switch (info.takes) {
    case Takes::whole: {
        // The next set, as key s steps.
        if (info.verb == Verb::set && value == "next")
            return "";
        // The highest set is not fixed in the table but comes from the caller. With no sets at
        // all, every number is refused.
        long highest = info.verb == Verb::set ? sets : (long)info.highest;
        if (!readWhole(value, (long)info.lowest, highest, command.number))
            return echoed(value) + " is not a whole number from " +
                   std::to_string((long)info.lowest) + " to " + std::to_string(highest);
        return "";
    }
    case Takes::pairOrOff: {
        // on stays false from the reset, and runCommand reads that as the end of the comparison.
        if (value == "off")
            return "";
        int pair[2];
        size_t comma = value.find(',');
        // Splits at the first comma only. For '1,2,3' the second part is '2,3', which readWhole
        // refuses because of what follows the 2.
        if (comma == std::string::npos ||
            !readWhole(value.substr(0, comma), (long)info.lowest, (long)info.highest, pair[0]) ||
            !readWhole(value.substr(comma + 1), (long)info.lowest, (long)info.highest, pair[1]))
            return echoed(value) + " is not off or A,B with both from 1 to " +
                   std::to_string((long)info.highest);
        command.on = true;
        command.values[0] = (float)pair[0];
        command.values[1] = (float)pair[1];
        return "";
    }
    case Takes::onOff:
        if (value != "on" && value != "off")
            return echoed(value) + " is not on or off";
        command.on = value == "on";
        return "";
    case Takes::axis:
        if (value != "x" && value != "y" && value != "z")
            return echoed(value) + " is not x, y or z";
        command.axis = value[0];
        return "";
    case Takes::number: {
        std::string error = readNumberWithin(value, info.lowest, info.highest, command.values[0]);
        // Filled for every verb of this kind, so wait needs no case of its own.
        command.seconds = command.values[0];
        return error;
    }
    case Takes::numbers: {
        // Points past the word and its blank inside the usage text: for 'light X,Y,Z' that is 5 +
        // 1 characters on, at 'X,Y,Z'.
        const char* shape = info.usage + std::string(info.word).size() + 1;
        double read[4];
        int count = 0;
        // The second test is needed because readNumberList is content with fewer numbers: '1,2'
        // for light reads well but has count 2, not 3.
        if (!readNumberList(value, (int)info.lowest, read, count) || count != (int)info.lowest)
            return echoed(value) + " is not " + shape + " (" + std::to_string((int)info.lowest) +
                   " numbers separated by commas)";
        for (int i = 0; i < count; i++)
            command.values[i] = (float)read[i];
        return "";
    }
    default:
        return "";
    }
}

std::string helpLine() {
    std::string line = "commands:";
    for (const VerbInfo& info : verbs)
        line += std::string(&info == verbs ? " " : "; ") + info.usage;
    return line;
}

void printLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Output to a pipe is normally held back in a buffer. The flush lets a program that drives the
    // workbench read each answer at once.
    std::fflush(stdout);
}

} // namespace

void nameFilesFrom(const std::string& folder) {
    filesFolder = folder;
}

// An empty line or an unknown word leaves command untouched. After that it is reset and then
// filled step by step, so wrong arguments can leave it half filled: use it only when the returned
// text is empty.
std::string parseCommand(const std::string& line, Command& command, int sets) {
    std::vector<std::string> words = splitWords(line);
    if (words.empty())
        return "an empty line is not a command";
    const VerbInfo* info = findVerb(words[0]);
    if (!info)
        return echoed(words[0]) + " is not a command ('help' lists them)";
    command = Command();
    command.verb = info->verb;
    // Only blanks can stand before the first word, so the first match is the verb itself even if
    // the same letters come again later.
    size_t afterWord = line.find(words[0]) + words[0].size();
    size_t restStart = line.find_first_not_of(" \t", afterWord);
    // Blanks around the rest are cut and those inside it are kept: '  screenshot  my shot.png '
    // gives 'my shot.png'.
    size_t restEnd = line.find_last_not_of(" \t");
    std::string rest =
        restStart == std::string::npos ? "" : line.substr(restStart, restEnd + 1 - restStart);
    std::string error = readArguments(*info, words, rest, sets, command);
    return error.empty() ? error : std::string(info->word) + ": " + error;
}

// The last command goes through the full parse, so surrounding blanks do no harm, while 'quit now'
// does not count because quit takes no argument. The verb is looked at only after the parse has
// succeeded.
bool endsInQuit(const std::vector<std::string>& commands) {
    Command last;
    return !commands.empty() && parseCommand(commands.back(), last).empty() &&
           last.verb == Verb::quit;
}

// Expects a command that parseCommand accepted, since ranges are not tested again here. Setting a
// uniform or the divider can return an error; the other cases end in the empty string. The switch
// has no default, so compilers that check enum switches can point out a verb without a case.
std::string runCommand(const Command& command) {
    switch (command.verb) {
    case Verb::help:
        printLine(helpLine());
        break;
    case Verb::shader:
        selectEffect(command.number);
        break;
    case Verb::set:
        if (command.number == 0)
            stepSet();
        else
            selectSet(command.number);
        break;
    case Verb::method:
        setDrawMethod(command.number);
        break;
    case Verb::light:
        placeLight(command.values);
        break;
    case Verb::orbit:
        setOrbit(command.on);
        break;
    case Verb::animate:
        setAnimation(command.on);
        break;
    case Verb::rotate:
        setRotation(command.values);
        break;
    case Verb::view:
        snapView(command.axis);
        break;
    case Verb::fov:
        setFieldOfView(command.values[0]);
        break;
    case Verb::reload:
        reload();
        break;
    case Verb::depth:
        setDepth(command.values[0]);
        break;
    case Verb::bias:
        setBias(command.values[0]);
        break;
    case Verb::uniform: {
        std::string error = setUniform(command.text, command.uniform);
        return error.empty() ? error : "uniform: " + error;
    }
    case Verb::uniforms:
        printLine(describeUniforms());
        break;
    case Verb::overlay:
        setOverlay(command.on);
        break;
    case Verb::compare:
        // The pair was stored as floats from small whole numbers, so the casts back to int are
        // exact.
        if (command.on)
            compareEffects((int)command.values[0], (int)command.values[1]);
        else
            endComparison();
        break;
    case Verb::divider:
        // Tested when the command runs, not when it is parsed, because an earlier command in the
        // same sequence may start or end the comparison.
        if (!comparing())
            return "divider: no comparison is on";
        setDivider(command.values[0]);
        break;
    case Verb::state:
        printLine(stateLine());
        break;
    case Verb::screenshot:
    case Verb::wait:
    case Verb::frames:
    case Verb::quit:
        break; // the runner's
    }
    return "";
}

std::string readFieldOfView(const std::string& text, float& degrees) {
    return readNumberWithin(text, narrowestFieldOfView, widestFieldOfView, degrees);
}

// The lower bound 0 is written here and in the table's depth row. Change both together, or the
// option and the command will accept different values.
std::string readDepth(const std::string& text, float& depth) {
    return readNumberWithin(text, 0.0, deepestRelief, depth);
}

std::string readBias(const std::string& text, float& bias) {
    return readNumberWithin(text, -deepestRelief, deepestRelief, bias);
}

// The bounds 0 and 1 also stand in the table's divider row and have to agree with it.
std::string readDividerShare(const std::string& text, float& share) {
    return readNumberWithin(text, 0.0, 1.0, share);
}

std::string readUniformAssignment(const std::string& text, std::string& name,
                                  UniformValues& values) {
    // Splits at the first equals sign: 'gain=0.5,1' gives the name 'gain' and the values '0.5,1'.
    // '=1' fails for its empty name, and a second equals sign ends up among the values, where it
    // is no number.
    size_t equals = text.find('=');
    if (equals == std::string::npos)
        return echoed(text) + " is not NAME=VALUE[,VALUE...]";
    std::string error = readUniformName(text.substr(0, equals), name);
    // The name is written before the values are read, so it may already have changed when the
    // values are refused.
    return error.empty() ? readUniformValues(text.substr(equals + 1), values) : error;
}

// The default for parseCommand's sets. A default argument is evaluated at each call that omits it,
// so such a call uses the count of that moment.
int selectableSets() {
    return setCount();
}
