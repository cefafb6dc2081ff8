/*
 * Turns argv into the Options of a run, or into a usage error. The words pass through stages whose
 * order matters: the window system's options are taken out, a picture's view is spliced in, the
 * parser reads the rest, and only then are the values checked that depend on other options, the
 * mode chosen and the data folder entered. The stages after the first report failure as a text,
 * empty when all is well, which ends on standard error with a hint at --help. The same option
 * definitions also serve the help listing.
 */
#include "options/CommandLine.h"

#include "effects/AddedEffects.h"
#include "effects/Effects.h"
#include "options/Commands.h"
#include "platform/FrameReadback.h"
#include "record/PictureView.h"
#include "text/NumberText.h"
#include "text/Readers.h"
#include "workbench/Verbs.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const programName = "rainwright";

// The window system's own options, which go to glutInit, and whether each
// takes a value.
struct WindowOption {
    const char* name;
    bool takesValue;
};
const WindowOption windowOptions[] = {
    {"-display", true}, {"-geometry", true}, {"-direct", false}, {"-indirect", false},
    {"-iconic", false}, {"-gldebug", false}, {"-sync", false},
};

// Matches the whole word only. The result points into the static table, and null means that the
// word belongs to the parser.
const WindowOption* findWindowOption(const char* arg) {
    for (const WindowOption& option : windowOptions)
        if (std::strcmp(arg, option.name) == 0)
            return &option;
    return nullptr;
}

// A value that cannot be read is a usage error naming its option.
void check(const std::string& option, const std::string& error) {
    // The exception leaves the option's callback and ends the parse; parseCommandLine catches it
    // as a ParseError and prints it.
    if (!error.empty())
        throw CLI::ValidationError(option, error);
}

using Read = std::function<std::string(const std::string&)>;

// An option whose value its reader reads, once, as the parse meets it.
CLI::Option* addOption(CLI::App& app, const char* names, const char* value, const std::string& does,
                       Read read) {
    // Errors name the option by the last of its names: "-x,--extra" would be reported as
    // "--extra", a single name as it stands.
    std::string name = std::strrchr(names, ',') ? std::strrchr(names, ',') + 1 : names;
    // The name and the reader are captured by value because the callback runs in the parse, long
    // after this function has returned.
    CLI::Option* option = app.add_option_function<std::string>(
        names, [name, read](const std::string& text) { check(name, read(text)); }, does);
    return option->type_name(value);
}

// Values read once every option is known: those whose range the other
// options make (the sets of the materials, the effects).
struct Later {
    // An empty string means that the option was not given, and readLater then leaves the default
    // alone.
    std::string set, effect, compare;
    // Filled by the --check flag and read by decideMode, which turns it into a mode.
    bool check = false;
};

// The one list of the options.
void defineOptions(CLI::App& app, Options& o, Later& later, bool& checking) {
    // The callbacks below hold references to o, later and checking, so all three must outlive
    // every parse of app. Callers therefore keep them beside it as locals.
    app.set_help_flag("-h,--help", "the usage, the keys and the commands on standard output");
    app.set_version_flag("--version", std::string(programName) + " " + RAINWRIGHT_VERSION,
                         "the program's name and version on standard output");
    addOption(app, "--data", "DIR",
              "read shaders/ and images/ under DIR instead of the working directory",
              [&](const std::string& text) {
                  // The folder is only noted here. Entering it waits for enterDataFolder, after
                  // the parse, so that relative paths in the other options are still taken from
                  // where the program was started.
                  std::string error = readFolder(text);
                  o.data = text;
                  return error;
              });
    addOption(
        app, "--size", "WxH",
        "the window's initial size, 1 to " + std::to_string(largestSide) +
            " pixels each way (default 800x800)",
        [&](const std::string& text) { return readSize(text, largestSide, o.width, o.height); });
    CLI::Option* shader =
        addOption(app, "--shader", "N", "start with effect N, as its key selects it",
                  [&](const std::string& text) {
                      // Kept as text because the upper limit counts the --effect options, which
                      // may stand later on the command line. The number is read in readLater.
                      later.effect = text;
                      return "";
                  });
    addOption(app, "--set", "N",
              "start with texture set N: 1 (key 9), 2 (key 0), 3 and up the materials",
              [&](const std::string& text) {
                  later.set = text;
                  return "";
              });
    // The callback gets the values of all repeats together, which is what lets it count them.
    // Without allow_extra_args(false) a vector option would go on taking the words after its first
    // value.
    app.add_option_function<std::vector<std::string>>(
           "--material",
           [&](const std::vector<std::string>& texts) {
               // Counted before any is read, so that too many are reported as such even when one
               // of them is also malformed.
               if ((int)texts.size() > maxMaterials)
                   check("--material", "given " + std::to_string(texts.size()) +
                                           " times; there is room for " +
                                           std::to_string(maxMaterials));
               for (const std::string& text : texts) {
                   // The entry is added first and filled in place. If reading fails, check throws
                   // and the half-filled entry stays behind in o, but the usage error ends the run
                   // before it is used.
                   o.materials.emplace_back();
                   std::string error;
                   if (!readMaterialOption(text, o.materials.back(), error))
                       check("--material", quoted(text, std::string::npos) + " " + error);
               }
           },
           "one more texture set from your own maps, up to " + std::to_string(maxMaterials) +
               " times: DIR[,KEY=VALUE...] finds them by their names, "
               "colour=FILE,height=FILE[,normal=FILE|,normal-dx=FILE] names them; depth=D "
               "(default " +
               numberText(defaultDepth) + ") and bias=B (default -depth/2)")
        ->type_name("MATERIAL")
        ->allow_extra_args(false);
    app.add_option_function<std::vector<std::string>>(
           "--effect",
           [&](const std::vector<std::string>& texts) {
               if ((int)texts.size() > maxAddedEffects)
                   check("--effect", "given " + std::to_string(texts.size()) +
                                         " times; there is room for " +
                                         std::to_string(maxAddedEffects));
               for (const std::string& text : texts) {
                   o.effects.emplace_back();
                   std::string error;
                   if (!readEffectOption(text, o.effects.back(), error))
                       check("--effect", quoted(text, std::string::npos) + " " + error);
               }
           },
           "one more effect from your own sources, " + std::to_string(numberOfShaders + 1) +
               " and up, up to " + std::to_string(maxAddedEffects) + " times: FRAG (with effect " +
               std::to_string(frameEffect) +
               "'s vertex stage), VERT,FRAG, or DIR/NAME for NAME.vert and NAME.frag; name=TEXT "
               "(default the file's name); #include \"FILE\" in them")
        ->type_name("SOURCE[,name=TEXT]")
        ->allow_extra_args(false);
    // Exactly two words are expected, so texts[0] and texts[1] both exist. N is limited to the
    // shipped effects, and as it starts at 1, a newEffectFrom above 0 is what later tells
    // decideMode that this option was given.
    CLI::Option* newEffect =
        app.add_option_function<std::vector<std::string>>(
               "--new-effect",
               [&](const std::vector<std::string>& texts) {
                   check("--new-effect", readWhole(texts[0], 1, numberOfShaders, o.newEffectFrom));
                   std::string error;
                   if (!readSourceName(texts[1], o.newEffect, error))
                       check("--new-effect", error);
               },
               "write NAME.vert and NAME.frag, copies of shipped effect N's sources, to start an "
               "effect of your own from; overwrites nothing; exit")
            ->type_name("N NAME")
            ->expected(2);
    addOption(app, "--method", "N",
              "start with drawing method N: 1 spheres, 2 quads, 3 sprites (keys q, w, e)",
              [&](const std::string& text) {
                  int method = 0;
                  std::string error = readWhole(text, 1, drawMethods, method);
                  // Stored even when the read failed: the returned error makes check throw, so the
                  // value goes no further. The other readers that go through a local work the same
                  // way.
                  o.method = method;
                  return error;
              });
    app.add_flag("--orbit", o.orbit, "start with the light orbiting (key l)");
    app.add_flag("--frozen", o.frozen,
                 "start with the rain's animation off (key a), after any --ticks");
    addOption(app, "--light", "X,Y,Z",
              "light 0's position in eye space (default " + numberText(defaultLight[0]) + "," +
                  numberText(defaultLight[1]) + "," + numberText(defaultLight[2]) +
                  "); an orbit keeps Z",
              [&](const std::string& text) {
                  std::array<float, 3> light;
                  std::string error = readNumbers(text, 3, "X,Y,Z", light.data());
                  o.light = light;
                  return error;
              });
    addOption(
        app, "--rotate", "DEG,X,Y,Z",
        "the scene turned by DEG degrees about the axis, as a drag would leave it, held still",
        [&](const std::string& text) {
            std::array<float, 4> rotation;
            std::string error = readRotation(text, rotation.data());
            o.rotation = rotation;
            return error;
        });
    addOption(app, "--ticks", "N", "N timer ticks (orbit step, rain update) before the first frame",
              [&](const std::string& text) { return readWhole(text, 0, INT_MAX, o.ticks); });
    CLI::Option* compare = addOption(
        app, "--compare", "A,B",
        "start comparing effect A, left of a divider, with effect B, selected, right of it; "
        "A,reference: effect A, selected, with the relief it imitates drawn exactly",
        [&](const std::string& text) {
            later.compare = text;
            return "";
        });
    // The comparison selects an effect itself, so a second choice by --shader would contradict it.
    // The parser applies an exclusion in both directions, so one statement a pair is enough.
    compare->excludes(shader);
    addOption(app, "--divider", "SHARE",
              "with --compare, the divider at SHARE of the width from the left, 0 to 1 (default " +
                  numberText((float)middleDivider) + ")",
              [&](const std::string& text) {
                  float share = 0.0f;
                  std::string error = readNumber(text, 0.0, 1.0, share);
                  o.divider = share;
                  return error;
              })
        ->needs(compare);
    addOption(app, "--fov", "DEG",
              "the field of view, " + numberText(narrowestFieldOfView) + " to " +
                  numberText(widestFieldOfView) + " degrees (default " +
                  numberText(defaultFieldOfView) + "; keys -, =)",
              [&](const std::string& text) {
                  float fov = 0.0f;
                  std::string error =
                      readNumber(text, narrowestFieldOfView, widestFieldOfView, fov);
                  o.fov = fov;
                  return error;
              });
    addOption(app, "--depth", "D",
              "the texture set's relief depth (its heightScale), 0 to " + numberText(deepestRelief),
              [&](const std::string& text) {
                  float depth = 0.0f;
                  std::string error = readNumber(text, 0.0, deepestRelief, depth);
                  o.depth = depth;
                  return error;
              });
    addOption(app, "--bias", "B",
              "the texture set's perspectiveBias, -" + numberText(deepestRelief) + " to " +
                  numberText(deepestRelief),
              [&](const std::string& text) {
                  float bias = 0.0f;
                  std::string error = readNumber(text, -deepestRelief, deepestRelief, bias);
                  o.bias = bias;
                  return error;
              });
    app.add_option_function<std::vector<std::string>>(
           "--uniform",
           [&](const std::vector<std::string>& texts) {
               for (const std::string& text : texts) {
                   UniformOption uniform;
                   // Only the form is read here. Whether the effect number of N:NAME=VALUE exists
                   // is tested in readLater, once the added effects have been counted.
                   check("--uniform", readUniformOption(text, uniform));
                   o.uniforms.push_back(uniform);
               }
           },
           "set a float, vec2 to vec4 or int uniform of the start-up program by name (of effect "
           "N with N:NAME=VALUE); repeatable")
        ->type_name("[N:]NAME=VALUE[,VALUE...]")
        ->allow_extra_args(false);
    app.add_flag("--overlay", o.overlay, "start with the text overlay shown (key i)");
    app.add_flag("--panel", o.panel,
                 "start with the panel shown: every setting and uniform as a control, the "
                 "errors, the frame times (key g); in a screenshot too");
    CLI::Option* console = app.add_flag("--console", o.console,
                                        "read commands from standard input while the window runs");
    // The commands are stored as plain text. readLater parses them when the numbers of effects and
    // sets are known, since a command may name either.
    CLI::Option* exec =
        app.add_option("-e,--exec", o.exec,
                       "run COMMAND after start-up as if typed, before a screenshot or benchmark; "
                       "repeatable")
            ->type_name("COMMAND")
            ->allow_extra_args(false);
    // The file name doubles as the sign of the mode: decideMode takes a non-empty one to mean that
    // a screenshot was asked for. The contact sheet, the accuracy table and the recording work
    // alike.
    CLI::Option* screenshot = addOption(
        app, "--screenshot", "FILE",
        "draw the first frame, write it to FILE as an 8-bit RGB PNG of the window's size, exit",
        [&](const std::string& text) { return readOutputFile(text, "", o.screenshot); });
    CLI::Option* sheet = addOption(
        app, "--contact-sheet", "FILE",
        "draw every effect on the selected set in one view and light, write them to FILE as one "
        "labelled PNG, exit",
        [&](const std::string& text) { return readOutputFile(text, "", o.contactSheet); });
    CLI::Option* benchmark = addOption(
        app, "--benchmark", "SECONDS",
        "time each drawing method for SECONDS, then each effect's surface, print two tables, exit",
        [&](const std::string& text) { return readSeconds(text, o.benchmark); });
    addOption(app, "--json", "FILE", "with --benchmark, the same figures as JSON",
              [&](const std::string& text) { return readOutputFile(text, "", o.json); })
        ->needs(benchmark);
    CLI::Option* accuracy = addOption(
        app, "--accuracy", "FILE",
        "measure each effect from 3 on against the relief drawn exactly, in four fixed views on "
        "every set; print a table, write it to FILE as JSON and a sheet of heat maps a set "
        "beside it (FILE-setN.png), exit",
        [&](const std::string& text) { return readOutputFile(text, "", o.accuracy); });
    Recording& r = o.recording;
    CLI::Option* record = addOption(
        app, "--record", "FILE",
        "draw --frames frames in the recording's own time, write them to FILE, exit; FILE's "
        "extension chooses: " +
            recordForms() + ", all but the sequence through ffmpeg",
        [&](const std::string& text) {
            // The form itself is dropped; reading it here only refuses an unknown extension at
            // once, before any frame is drawn. The path must be read first, because the form is
            // taken from r.file.
            RecordForm form;
            std::string error = readOutputFile(text, "", r.file);
            return error.empty() ? readRecordForm(r.file, form) : error;
        });
    CLI::Option* frames =
        addOption(app, "--frames", "N", "with --record, how many frames, 1 and up",
                  [&](const std::string& text) { return readWhole(text, 1, INT_MAX, r.frames); });
    // Unlike an exclusion, a need holds in one direction only, so it is stated twice: --record
    // without --frames is refused, and so is --frames without --record.
    record->needs(frames);
    frames->needs(record);
    addOption(app, "--fps", "F",
              "with --record, frames a second of the workbench's time, " +
                  numberText((float)leastFramesPerSecond) + " to " +
                  numberText((float)mostFramesPerSecond) + " (default " +
                  numberText((float)defaultFramesPerSecond) + ")",
              [&](const std::string& text) { return readFramesPerSecond(text, r.framesPerSecond); })
        ->needs(record);
    addOption(app, "--turntable", "DEG",
              "with --record, the scene turned DEG degrees about its vertical axis over the "
              "recording (360: a loop)",
              [&](const std::string& text) { return readTurntable(text, r.turntable); })
        ->needs(record);
    // Taken out before the parse (takeViewOf): one that is left was given twice.
    addOption(app, "--view-of", "FILE",
              "start showing the view a picture of the program holds in its text; only the "
              "options that set the view are taken from it",
              [](const std::string&) { return "one picture's view at a time"; });
    CLI::Option* watch =
        app.add_flag("--watch", o.watch,
                     "apply each save of the files it reads (shaders/, images/, materials, "
                     "effects of your own) while running, errors by file and line");
    CLI::Option* checkFlag = app.add_flag(
        "--check", checking,
        "load the images and build the programs, print what is wrong, exit 0 or 1 without "
        "drawing");
    app.add_flag("--headless", o.headless,
                 "draw the scripted mode offscreen, whatever the display (without one it does "
                 "anyway)")
        ->excludes(console);

    // The sheet draws every effect, so options that pick one effect or ask for another output
    // clash with it. --exec is not among them, as its commands run before the picture is made.
    sheet->excludes(shader)->excludes(compare)->excludes(screenshot)->excludes(benchmark);
    accuracy->excludes(shader)
        ->excludes(compare)
        ->excludes(screenshot)
        ->excludes(benchmark)
        ->excludes(sheet)
        ->excludes(watch);
    // A check draws nothing and runs no commands, which is why --exec is excluded here though the
    // modes that make pictures accept it. Its clash with --record is stated with the recording's
    // own.
    checkFlag->excludes(screenshot)
        ->excludes(benchmark)
        ->excludes(watch)
        ->excludes(sheet)
        ->excludes(accuracy)
        ->excludes(console)
        ->excludes(exec);
    console->excludes(screenshot)
        ->excludes(benchmark)
        ->excludes(sheet)
        ->excludes(accuracy)
        ->excludes(record);
    screenshot->excludes(benchmark)->excludes(watch);
    sheet->excludes(watch);
    record->excludes(screenshot)
        ->excludes(sheet)
        ->excludes(benchmark)
        ->excludes(accuracy)
        ->excludes(checkFlag)
        ->excludes(watch);
    // Starting a new effect writes its files and exits, so it goes with no other mode, nor with
    // options that need a running program. An option that adds a mode belongs in this list too.
    for (CLI::Option* mode :
         {checkFlag, screenshot, sheet, benchmark, accuracy, record, watch, console, exec})
        newEffect->excludes(mode);
}

// Takes the window system's options out of argv; the rest is left for the
// parser. Returns the option that lacks its value, if one does.
const char* takeWindowOptions(int argc, char** argv, Options& o, std::vector<char*>& rest) {
    // Both lists begin with the program's name, since glutInit and the parser each expect it
    // first. They hold pointers into argv, not copies.
    o.glutArgs.assign(1, argv[0]);
    rest.assign(1, argv[0]);
    for (int i = 1; i < argc; i++) {
        const WindowOption* option = findWindowOption(argv[i]);
        if (!option) {
            rest.push_back(argv[i]);
            continue;
        }
        // For "rainwright -geometry 800x600 --orbit", glutArgs gets the name, -geometry and
        // 800x600, while rest gets the name and --orbit.
        o.glutArgs.push_back(argv[i]);
        if (option->takesValue) {
            if (i + 1 == argc)
                return argv[i];
            // Stepping i here skips the value, so that it is neither looked up as an option nor
            // passed to the parser.
            o.glutArgs.push_back(argv[++i]);
        }
    }
    // Ends the list with a null as main's argv does; glutArgs is thus one longer than its count of
    // arguments. The early return above leaves it without one, but then the run ends in a usage
    // error.
    o.glutArgs.push_back(nullptr);
    return nullptr;
}

void reportUsageError(const std::string& what) {
    // Goes to standard error, which keeps standard output for the help and version texts.
    std::cerr << programName << ": " << what << "\n"
              << "Run '" << programName << " --help' for the options.\n";
}

// The values whose range the options make, and the commands of -e, which
// name those values too.
std::string readLater(const Later& later, Options& o) {
    // Added effects and materials are numbered on from the built-in ones. With two built-in sets
    // and two --material options, --set takes 1 to 4 and refuses 5.
    const CommandLimits limits = {effectCount() + (int)o.effects.size(),
                                  numberOfSets + (int)o.materials.size()};
    int value = 0, a = 0, b = 0;
    if (!later.effect.empty()) {
        std::string error = readWhole(later.effect, 1, limits.effects, value);
        if (!error.empty())
            return "--shader: " + error;
        o.effect = value;
    }
    if (!later.set.empty()) {
        std::string error = readWhole(later.set, 1, limits.sets, value);
        if (!error.empty())
            return "--set: " + error;
        o.set = value;
    }
    if (!later.compare.empty()) {
        std::string error = readComparison(later.compare, limits.effects, a, b, o.compareReference);
        if (!error.empty())
            return "--compare: " + error;
        // Tested here and not by an exclusion, because only one form of the value clashes:
        // --compare 1,2 goes with --benchmark, --compare 1,reference does not.
        if (o.compareReference && o.benchmark > 0.0)
            return "--compare: the reference is not timed by --benchmark; compare two effects";
        o.compare = {a, b};
    }
    for (const UniformOption& uniform : o.uniforms)
        if (uniform.effect > limits.effects)
            return "--uniform: effect " + std::to_string(uniform.effect) +
                   " is not one of the 1 to " + std::to_string(limits.effects);
    // Each command is parsed only to find its errors before a window opens. The Command is thrown
    // away and o.exec keeps the text.
    for (size_t i = 0; i < o.exec.size(); i++) {
        Command command;
        std::string error = parseCommand(o.exec[i], command, limits);
        if (!error.empty())
            return "--exec: " + error;
        // With three commands and quit as the first, after is 2 and the message says "2 commands";
        // a quit in last place leaves 0 and is accepted.
        size_t after = o.exec.size() - i - 1;
        if (command.verb == Verb::quit && after > 0)
            return "--exec: quit ends the run: the " + std::to_string(after) +
                   (after == 1 ? " command" : " commands") + " after it would not run";
    }
    return "";
}

// What the run does; a quit before the picture or table is made says so.
std::string decideMode(Options& o, bool check) {
    // The first condition that holds wins. A request for output comes before endsInQuit, so
    // commands ending in quit make a script only when nothing else was asked for; with none of
    // these, the run is interactive.
    o.mode = o.newEffectFrom > 0         ? Mode::newEffect
             : check                     ? Mode::check
             : !o.screenshot.empty()     ? Mode::screenshot
             : !o.contactSheet.empty()   ? Mode::contactSheet
             : o.benchmark > 0.0         ? Mode::benchmark
             : !o.accuracy.empty()       ? Mode::accuracy
             : !o.recording.file.empty() ? Mode::record
             : endsInQuit(o.exec)        ? Mode::script
                                         : Mode::interactive;
    // "--screenshot a.png -e quit" gets as far as here in screenshot mode and is refused, because
    // the commands run first and would end the program without its picture.
    if (o.mode != Mode::script && o.mode != Mode::interactive && endsInQuit(o.exec))
        return "--exec: quit ends the run before the picture or the table is made";
    // Interactive is the one mode that needs a window to be seen and used, so it is the one
    // refused.
    if (o.headless && o.mode == Mode::interactive)
        return "--headless: needs --check, --screenshot, --contact-sheet, --benchmark, "
               "--accuracy, --record or -e commands that end in quit";
    // A closed standard input would be the next descriptor opened: the
    // window system's connection, which the console must not read.
    if (o.console && fcntl(STDIN_FILENO, F_GETFD) == -1)
        return "--console: standard input is not open";
    return "";
}

// Output files are named from where the program was started, before it
// enters --data.
std::string enterDataFolder(Options& o) {
    std::error_code error;
    // Must come before chdir, or it would record the data folder instead. If the working directory
    // cannot be found, startFolder is left empty and no error is raised.
    o.startFolder = fs::current_path(error).string();
    if (!o.data.empty() && chdir(o.data.c_str()) != 0)
        return "--data: cannot enter " + quoted(o.data, std::string::npos) + ": " +
               std::strerror(errno);
    return "";
}

// --view-of FILE, read before the parse: the options of the view the picture
// holds go where it stood, except those the command line gives itself.
std::string takeViewOf(std::vector<char*>& rest, std::vector<std::string>& taken) {
    // Works on the words before the parser sees them, so the view's options pass through the same
    // readers and exclusions as typed ones. A success returns an empty string, whether or not a
    // picture was named.
    const std::string name = "--view-of";
    // The words after the program's name, by which viewOptions can tell what the user has set.
    // This needs rest to hold at least the name, which takeWindowOptions sees to.
    std::vector<std::string> given(rest.begin() + 1, rest.end());
    // A contact sheet shows every effect: the view's choice of one gives way.
    for (const std::string& word : given)
        if (word == "--contact-sheet" || word.rfind("--contact-sheet=", 0) == 0) {
            // These names go into given alone, not into rest: they make the view's own choice of
            // effect count as already given, so that it is not taken, while the parser does not
            // see them.
            given.insert(given.end(), {"--shader", "--compare", "--divider"});
            break;
        }
    for (size_t i = 1; i < rest.size(); i++) {
        std::string word = rest[i];
        // The value may be joined or follow as a word of its own: "--view-of=a.png" and "--view-of
        // a.png" both yield a.png.
        bool joined = word.rfind(name + "=", 0) == 0;
        if (word != name && !joined)
            continue;
        if (!joined && i + 1 == rest.size())
            return name + ": needs a value";
        std::string file = joined ? word.substr(name.size() + 1) : rest[i + 1];
        std::string view;
        std::string error = readPictureView(file, view);
        if (error.empty())
            error = viewOptions(view, given, taken);
        if (!error.empty())
            return name + " " + quoted(file, std::string::npos) + ": " + error;
        // One word goes for the joined form, two for the other. The iterators are worked out
        // afresh for the insertion below, since erasing makes the old ones invalid.
        rest.erase(rest.begin() + i, rest.begin() + i + (joined ? 1 : 2));
        // These point into the strings of taken, which must be complete by now and must neither
        // change nor go away before the parse is over.
        std::vector<char*> options;
        for (std::string& option : taken)
            options.push_back(&option[0]);
        rest.insert(rest.begin() + i, options.begin(), options.end());
        // Stops at the first one found. A second --view-of stays in rest, where the parser meets
        // it and its reader refuses it.
        return "";
    }
    return "";
}

const char* const description =
    "An interactive workbench for height-map and normal-map GLSL effects, with a particle rain.";

} // namespace

// True for every mode but the interactive one, --check and --new-effect included. The answer
// counts only after parseCommandLine has set the mode.
bool asksScriptedRun(const Options& o) {
    return o.mode != Mode::interactive;
}

// Returns goOn when the run should proceed, and otherwise the value to exit with: 0 once the help
// or version is printed, usageError after a message. o may be partly filled when the result is not
// goOn.
int parseCommandLine(int argc, char** argv, Options& o, std::string (*helpFooter)()) {
    std::vector<char*> rest;
    if (const char* incomplete = takeWindowOptions(argc, argv, o, rest)) {
        reportUsageError(std::string(incomplete) + ": needs a value");
        return usageError;
    }
    // Owns the text of the options taken from the picture. rest points into these strings, so they
    // are declared here to last through the parse.
    std::vector<std::string> viewWords;
    if (std::string error = takeViewOf(rest, viewWords); !error.empty()) {
        reportUsageError(error);
        return usageError;
    }
    Later later;
    CLI::App app(description, programName);
    defineOptions(app, o, later, later.check);
    try {
        // Help and version requests arrive as exceptions too, of types derived from ParseError.
        // Their handlers must therefore come before the general one, which would report them as
        // usage errors.
        app.parse((int)rest.size(), rest.data());
    } catch (const CLI::CallForHelp&) {
        // Made only when it is asked for.
        app.footer(helpFooter());
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        reportUsageError(e.what());
        return usageError;
    }
    // Each step runs only if those before it found nothing wrong. The limits need the full lists
    // of effects and materials, and the change of folder comes last, so that a refused command
    // line leaves the working directory as it was.
    std::string error = readLater(later, o);
    if (error.empty())
        error = decideMode(o, later.check);
    if (error.empty())
        error = enterDataFolder(o);
    if (error.empty())
        return goOn;
    reportUsageError(error);
    return usageError;
}

// Defines the options as the parse does but parses nothing, so the callbacks do not run and the
// local o and later serve only to be referred to. An option added to defineOptions thus appears
// here by itself.
std::vector<OptionHelp> optionHelp() {
    Options o;
    Later later;
    CLI::App app(description, programName);
    defineOptions(app, o, later, later.check);
    std::vector<OptionHelp> help;
    for (const CLI::Option* option : app.get_options()) {
        // Short names come first, then long ones, joined by commas: -e and --exec with the type
        // COMMAND become "-e,--exec COMMAND".
        std::string names;
        for (const std::string& name : option->get_snames())
            names += (names.empty() ? "-" : ",-") + name;
        for (const std::string& name : option->get_lnames())
            names += (names.empty() ? "--" : ",--") + name;
        // A flag takes no value, so its names stand alone, as in "--orbit".
        if (!option->get_type_name().empty() && option->get_type_name() != "FLAG" &&
            option->get_expected_max() != 0)
            names += " " + option->get_type_name();
        help.push_back({names, option->get_description()});
    }
    return help;
}
