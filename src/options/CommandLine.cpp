#include "options/CommandLine.h"

#include "console/Commands.h"
#include "shaderdev.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

static const char* const programName = "rainwright";
static const int largestSide = 16384; // pixels, of --size

static const char* const helpFooter = R"(Keys and mouse in the window:
  left-button drag  turn the scene (virtual trackball)
  -  =              zoom out, zoom in (field of view +5, -5 degrees)
  1 to 8            select shader program 1 to 8
  9  0              select texture set 1 (low relief), 2 (deep relief)
  s                 step through all texture sets: 1, 2, then the materials
  r  R              reload and rebuild all shader programs
  q  w  e           particles as lit spheres, camera-facing quads, point sprites
  a                 particle animation on or off
  l                 light orbit on or off
  x  y  z           snap the view so that the named axis points at you
  c                 compare side by side: the program before the selected one
                    left of a divider, the selected one right; digits change
                    the right side; c again ends it
  right-button drag move the comparison's divider
  ]  [              relief a tenth deeper (depth times 1.1), or that tenth back
  i                 text overlay on or off: effect, set, depth, bias, frame rate
  p                 print the command line that starts the program showing this view

Commands, one a line, come from standard input with --console and from -e;
'help' lists them (docs/console.md): shader N, set N, method N, light X,Y,Z,
orbit on|off, animate on|off, rotate DEG,X,Y,Z, view x|y|z, fov DEG, reload,
depth D, bias B, uniform NAME [VALUE[,VALUE...]], uniforms, screenshot FILE,
overlay on|off, compare A,B|off, divider SHARE, state, wait SECONDS,
frames N, quit; set next steps as key s does.

A screenshot is the program's first frame: its frame-rate meter has measured
nothing yet, so it shows the outline with an empty bar, and the same arguments
on the same GL give the same bytes.

The window system's options -display NAME, -geometry WxH+X+Y, -direct,
-indirect, -iconic, -gldebug and -sync go to GLUT unchanged; -geometry places
the window, --size sizes it.

Exit status of --screenshot, --contact-sheet, --benchmark, --check and -e
commands that end in quit: 0 when every file loaded and every program built, 1
when anything failed (the picture or table is still written), a command of -e
or a --uniform included; 2 for a usage error; 3 when the interactive run finds
no display, or an offscreen context cannot be made.

Without a display (no DISPLAY, or one that does not answer), and with
--headless whatever the display, the scripted modes draw offscreen through
EGL, the same pictures as in a window; the interactive run needs a display.

A material (--material, up to six) becomes one more texture set, 3 and up:
  --material DIR[,KEY=VALUE...]   the maps in DIR, found by the words of their
                                  names in either case, between - _ or .
      colour: color colour albedo diffuse diff basecolor base_color col
      height: height displacement disp bump (or the colour map's alpha)
      normal: normal nor nrm, with gl or dx for the convention (OpenGL's when
              unsaid; both there: OpenGL's); other maps are ignored
  --material colour=FILE,height=FILE[,normal=FILE|,normal-dx=FILE][,...]
The keys: colour, height, normal, normal-dx (a DirectX map, green down), and
depth=D (the relief in texture units, heightScale; default 0.05) and bias=B
(perspectiveBias; default -depth/2). PNG of any kind and JPEG; a 16-bit height
keeps its 16 bits; maps of other sizes are resampled to the colour map's; a
missing normal map is derived from the heights at the depth. A material that
does not load is left out with a message (--screenshot, --benchmark and
--check then exit 1).

With --watch and --check, shader errors are printed on standard error as
compilers print them, FILE:LINE:COLUMN: error: MESSAGE, so that editors can
jump to them. --check draws no frame.
)";

// The window system's own options, which go to glutInit, and whether each
// takes a value.
struct WindowOption {
    const char* name;
    bool takesValue;
};
static const WindowOption windowOptions[] = {
    {"-display", true}, {"-geometry", true}, {"-direct", false}, {"-indirect", false},
    {"-iconic", false}, {"-gldebug", false}, {"-sync", false},
};

static const WindowOption* findWindowOption(const char* arg) {
    for (const WindowOption& option : windowOptions)
        if (std::strcmp(arg, option.name) == 0)
            return &option;
    return nullptr;
}

// The types' names already show in the usage: the checks add none.
static CLI::Validator unnamedValidator(std::function<std::string(std::string&)> check) {
    return CLI::Validator(std::move(check), "");
}

// Reads exactly count comma-separated finite numbers.
static bool readNumbers(const std::string& text, int count, float* out) {
    const char* p = text.c_str();
    for (int i = 0; i < count; i++) {
        char* end = nullptr;
        errno = 0;
        float value = std::strtof(p, &end);
        if (end == p || errno != 0 || !std::isfinite(value))
            return false;
        out[i] = value;
        p = end;
        if (i + 1 < count && *p++ != ',')
            return false;
    }
    return *p == '\0';
}

// WIDTHxHEIGHT, both from 1 to largestSide.
static bool readSide(const char* text, char** end, int& side) {
    if (*text < '0' || *text > '9')
        return false;
    long value = std::strtol(text, end, 10);
    side = (int)value;
    return value >= 1 && value <= largestSide;
}

static bool readSize(const std::string& text, int& width, int& height) {
    char* end = nullptr;
    if (!readSide(text.c_str(), &end, width) || *end != 'x')
        return false;
    return readSide(end + 1, &end, height) && *end == '\0';
}

static CLI::Validator sizeValidator() {
    return unnamedValidator([](std::string& text) {
        int width = 0;
        int height = 0;
        if (!readSize(text, width, height))
            return "'" + text + "' is not WIDTHxHEIGHT with both from 1 to " +
                   std::to_string(largestSide);
        return std::string();
    });
}

static CLI::Validator numbersValidator(int count, const std::string& shape) {
    return unnamedValidator([count, shape](std::string& text) {
        float values[4];
        if (!readNumbers(text, count, values))
            return "'" + text + "' is not " + shape + " (" + std::to_string(count) +
                   " numbers separated by commas)";
        return std::string();
    });
}

// The folder that FILE goes into must exist, and FILE must not be a folder.
static CLI::Validator folderValidator() {
    return unnamedValidator([](std::string& text) {
        std::error_code error;
        if (!fs::is_directory(text, error))
            return "'" + text + "' is not a folder";
        return std::string();
    });
}

static CLI::Validator outputFileValidator() {
    return unnamedValidator([](std::string& text) {
        fs::path path(text);
        fs::path folder = path.parent_path();
        std::error_code error;
        if (!folder.empty() && !fs::is_directory(folder, error))
            return "the folder '" + folder.string() + "' does not exist";
        if (fs::is_directory(path, error))
            return "'" + text + "' is a folder";
        return std::string();
    });
}

// A whole number from lowest to highest; no highest when it is INT_MAX.
static CLI::Validator wholeNumberValidator(int lowest, int highest) {
    std::string range = "from " + std::to_string(lowest) +
                        (highest == INT_MAX ? " up" : " to " + std::to_string(highest));
    return unnamedValidator([lowest, highest, range](std::string& text) {
        char* end = nullptr;
        errno = 0;
        long value = std::strtol(text.c_str(), &end, 10);
        if (end == text.c_str() || *end != '\0' || errno != 0 || value < lowest || value > highest)
            return "'" + text + "' is not a whole number " + range;
        return std::string();
    });
}

// A,B: two programs, each from 1 to the number of programs.
static bool readPair(const std::string& text, int& a, int& b) {
    char* end = nullptr;
    const char* p = text.c_str();
    if (*p < '0' || *p > '9')
        return false;
    a = (int)std::strtol(p, &end, 10);
    if (*end != ',' || end[1] < '0' || end[1] > '9')
        return false;
    b = (int)std::strtol(end + 1, &end, 10);
    return *end == '\0' && a >= 1 && a <= numberOfShaders && b >= 1 && b <= numberOfShaders;
}

static CLI::Validator pairValidator() {
    return unnamedValidator([](std::string& text) {
        int a = 0;
        int b = 0;
        if (!readPair(text, a, b))
            return "'" + text + "' is not A,B with both from 1 to " +
                   std::to_string(numberOfShaders);
        return std::string();
    });
}

static CLI::Validator positiveSecondsValidator() {
    return unnamedValidator([](std::string& text) {
        char* end = nullptr;
        double seconds = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0.0)
            return "'" + text + "' is not a number of seconds above 0";
        return std::string();
    });
}

static CLI::Validator materialValidator() {
    return unnamedValidator([](std::string& text) {
        MaterialOption option;
        std::string error;
        if (!readMaterialOption(text, option, error))
            return "'" + text + "' " + error;
        return std::string();
    });
}

// The checks of a command's value, for the option that sets the same.
static CLI::Validator valueValidator(std::string (*read)(const std::string&, float&)) {
    return unnamedValidator([read](std::string& text) {
        float value = 0.0f;
        return read(text, value);
    });
}

static CLI::Validator uniformValidator() {
    return unnamedValidator([](std::string& text) {
        std::string name;
        UniformValues values;
        return readUniformAssignment(text, name, values);
    });
}

// Values read as text and turned into options after the parse.
struct Texts {
    std::string size, light, rotate, set, compare, divider, fov, depth, bias;
    std::vector<std::string> materials;
};

// The one list of the options.
static void defineOptions(CLI::App& app, Options& o, Texts& t) {
    app.set_version_flag("--version", std::string(programName) + " " + RAINWRIGHT_VERSION);
    app.add_option("--data", o.data, "read shaders/ and images/ under DIR")
        ->type_name("DIR")
        ->check(folderValidator());
    app.add_option("--size", t.size, "the window's initial size (default 800x800)")
        ->type_name("WxH")
        ->check(sizeValidator());
    CLI::Option* shader =
        app.add_option("--shader", o.shader, "start with program N, as key N would")
            ->type_name("N")
            ->check(wholeNumberValidator(1, numberOfShaders));
    app.add_option("--set", t.set,
                   "start with texture set N: 1 (key 9), 2 (key 0), 3 and up the materials")
        ->type_name("N");
    app.add_option("--material", t.materials,
                   "add a material as the next texture set, from 3 up to " +
                       std::to_string(numberOfSets + maxMaterials) +
                       ": DIR[,KEY=VALUE...] or KEY=FILE,... (see below)")
        ->type_name("MATERIAL")
        ->allow_extra_args(false)
        ->check(materialValidator());
    app.add_option("--method", o.method,
                   "start with drawing method N: 1 spheres, 2 quads, 3 sprites (keys q, w, e)")
        ->type_name("N")
        ->check(wholeNumberValidator(1, 3));
    app.add_flag("--orbit", o.orbit, "start with the light orbiting (key l)");
    app.add_flag("--frozen", o.frozen,
                 "start with the rain's animation off (key a), after the --ticks");
    app.add_option("--light", t.light, "light 0's position in eye space (default 4,0,5)")
        ->type_name("X,Y,Z")
        ->check(numbersValidator(3, "X,Y,Z"));
    app.add_option("--rotate", t.rotate,
                   "start with the scene turned by DEG degrees about the axis X,Y,Z, as a "
                   "trackball drag would leave it, held still")
        ->type_name("DEG,X,Y,Z")
        ->check(numbersValidator(4, "DEG,X,Y,Z"));
    app.add_option("--ticks", o.ticks,
                   "run N timer ticks (the orbit step, the rain's update) before the first frame")
        ->type_name("N")
        ->check(wholeNumberValidator(0, INT_MAX));
    CLI::Option* compare =
        app.add_option("--compare", t.compare,
                       "start comparing program A, left of a divider, with program B right of it, "
                       "selected as key B selects it (key c compares B - 1 with B)")
            ->type_name("A,B")
            ->check(pairValidator())
            ->excludes(shader);
    app.add_option("--divider", t.divider,
                   "with --compare, the divider at SHARE of the width from the left, 0 to 1 "
                   "(default 0.5)")
        ->type_name("SHARE")
        ->check(valueValidator(readDividerShare))
        ->needs(compare);
    app.add_option("--fov", t.fov,
                   "start with a field of view of DEG degrees, 0 to 150 (keys -, =; default 45)")
        ->type_name("DEG")
        ->check(valueValidator(readFieldOfView));
    app.add_option(
           "--depth", t.depth,
           "start with the texture set's relief D deep, 0 to 1: its heightScale (keys ], [)")
        ->type_name("D")
        ->check(valueValidator(readDepth));
    app.add_option("--bias", t.bias, "start with the texture set's perspectiveBias B, -1 to 1")
        ->type_name("B")
        ->check(valueValidator(readBias));
    app.add_option("--uniform", o.uniforms,
                   "set a float, vec2 to vec4 or int uniform of the start-up program by name "
                   "(kept across rebuilds); repeatable")
        ->type_name("NAME=VALUE[,VALUE...]")
        ->allow_extra_args(false)
        ->check(uniformValidator());
    CLI::Option* console =
        app.add_flag("--console", o.console,
                     "read commands from standard input while the window runs, one a line");
    CLI::Option* exec =
        app.add_option("-e,--exec", o.exec,
                       "run COMMAND after start-up as if typed, before a screenshot or benchmark; "
                       "repeatable, in order")
            ->type_name("COMMAND")
            ->allow_extra_args(false);
    CLI::Option* screenshot =
        app.add_option("--screenshot", o.screenshot,
                       "draw one frame, write it to FILE as an RGB PNG of the window's size, exit")
            ->type_name("FILE")
            ->check(outputFileValidator());
    CLI::Option* benchmark =
        app.add_option(
               "--benchmark", o.benchmark,
               "draw each drawing method for SECONDS, then each program's surface for SECONDS "
               "(at least 30 frames), print a table of each, exit")
            ->type_name("SECONDS")
            ->check(positiveSecondsValidator());
    CLI::Option* sheet =
        app.add_option("--contact-sheet", o.contactSheet,
                       "draw the eight programs on the selected texture set, in the same view and "
                       "light, write them to FILE as one labelled PNG, exit")
            ->type_name("FILE")
            ->check(outputFileValidator())
            ->excludes(shader)
            ->excludes(compare)
            ->excludes(screenshot)
            ->excludes(benchmark);
    CLI::Option* accuracy =
        app.add_option(
               "--accuracy", o.accuracy,
               "measure each effect from 3 on against the exact relief in four fixed views "
               "on every set, print a table, write it to FILE as JSON and beside it a sheet "
               "of heat maps a set (FILE-setN.png), exit")
            ->type_name("FILE")
            ->check(outputFileValidator())
            ->excludes(shader)
            ->excludes(compare)
            ->excludes(screenshot)
            ->excludes(benchmark)
            ->excludes(sheet);
    app.add_option("--json", o.json, "with --benchmark, also write the results to FILE as JSON")
        ->type_name("FILE")
        ->check(outputFileValidator())
        ->needs(benchmark);
    CLI::Option* watch = app.add_flag(
        "--watch", o.watch,
        "apply each save under shaders/ and images/ while running, errors by file and line");
    app.add_flag("--check", o.check,
                 "load the images, build the programs, report errors by file and line, exit; "
                 "draws no frame")
        ->excludes(screenshot)
        ->excludes(benchmark)
        ->excludes(watch)
        ->excludes(sheet)
        ->excludes(accuracy)
        ->excludes(console)
        ->excludes(exec);
    console->excludes(screenshot)->excludes(benchmark)->excludes(sheet)->excludes(accuracy);
    app.add_flag("--headless", o.headless,
                 "draw a scripted mode (or -e commands that end in quit) offscreen, through EGL, "
                 "whatever the display; without a display they do anyway")
        ->excludes(console);
    screenshot->excludes(benchmark);
    screenshot->excludes(watch);
    sheet->excludes(watch);
    accuracy->excludes(watch);
}

// Takes the window system's options out of argv; the rest is left for the
// parser. Returns the option that lacks its value, if one does.
static const char* takeWindowOptions(int argc, char** argv, Options& o, std::vector<char*>& rest) {
    o.glutArgs.assign(1, argv[0]);
    rest.assign(1, argv[0]);
    for (int i = 1; i < argc; i++) {
        const WindowOption* option = findWindowOption(argv[i]);
        if (!option) {
            rest.push_back(argv[i]);
            continue;
        }
        o.glutArgs.push_back(argv[i]);
        if (option->takesValue) {
            if (i + 1 == argc)
                return argv[i];
            o.glutArgs.push_back(argv[++i]);
        }
    }
    o.glutArgs.push_back(nullptr);
    return nullptr;
}

static void reportUsageError(const std::string& what) {
    std::cerr << programName << ": " << what << "\n"
              << "Run '" << programName << " --help' for the options.\n";
}

// The materials, read before the --data folder is entered, and the set, whose
// range they make.
static int readMaterials(Texts& t, Options& o) {
    if ((int)t.materials.size() > maxMaterials) {
        reportUsageError("--material: given " + std::to_string(t.materials.size()) +
                         " times; there is room for " + std::to_string(maxMaterials));
        return usageError;
    }
    for (const std::string& text : t.materials) {
        o.materials.emplace_back();
        std::string error;
        readMaterialOption(text, o.materials.back(), error);
    }
    // Added now, while relative names are the start's, and so that the sets
    // of --set and of -e's set N are known.
    addMaterials(o.materials);
    if (t.set.empty())
        return goOn;
    std::string problem = wholeNumberValidator(1, numberOfSets + (int)o.materials.size())(t.set);
    if (!problem.empty()) {
        reportUsageError("--set: " + problem);
        return usageError;
    }
    o.set = std::atoi(t.set.c_str());
    return goOn;
}

bool asksScriptedRun(const Options& o) {
    return o.check || !o.screenshot.empty() || !o.contactSheet.empty() || o.benchmark > 0.0 ||
           !o.accuracy.empty() || endsInQuit(o.exec);
}

// The commands of -e, checked as the console checks a line, once the sets
// they can name are known.
static int readCommands(const Options& o) {
    for (const std::string& text : o.exec) {
        Command command;
        std::string problem = parseCommand(text, command);
        if (!problem.empty()) {
            reportUsageError("--exec: " + problem);
            return usageError;
        }
    }
    return goOn;
}

// Output files are named from where the program was started, before it enters --data.
static int enterDataFolder(Options& o) {
    std::error_code error;
    o.startFolder = fs::current_path(error).string();
    if (!o.screenshot.empty())
        o.screenshot = fs::absolute(o.screenshot).string();
    if (!o.contactSheet.empty())
        o.contactSheet = fs::absolute(o.contactSheet).string();
    if (!o.json.empty())
        o.json = fs::absolute(o.json).string();
    if (!o.accuracy.empty())
        o.accuracy = fs::absolute(o.accuracy).string();
    if (!o.data.empty() && chdir(o.data.c_str()) != 0) {
        reportUsageError("--data: cannot enter '" + o.data + "': " + std::strerror(errno));
        return usageError;
    }
    return goOn;
}

int parseCommandLine(int argc, char** argv, Options& o) {
    std::vector<char*> rest;
    if (const char* incomplete = takeWindowOptions(argc, argv, o, rest)) {
        reportUsageError(std::string(incomplete) + ": needs a value");
        return usageError;
    }

    CLI::App app("An interactive workbench for height-map and normal-map GLSL effects, with a "
                 "particle rain.",
                 programName);
    app.footer(helpFooter);
    Texts t;
    defineOptions(app, o, t);
    try {
        app.parse((int)rest.size(), rest.data());
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        reportUsageError(e.what());
        return usageError;
    }

    if (int status = readMaterials(t, o); status != goOn)
        return status;
    if (int status = readCommands(o); status != goOn)
        return status;
    if (o.headless && !asksScriptedRun(o)) {
        reportUsageError("--headless: needs --check, --screenshot, --contact-sheet, --benchmark "
                         "or -e commands that end in quit");
        return usageError;
    }
    if (!t.size.empty())
        readSize(t.size, o.width, o.height);
    o.light = !t.light.empty() && readNumbers(t.light, 3, o.lightPosition);
    o.rotate = !t.rotate.empty() && readNumbers(t.rotate, 4, o.rotation);
    if (!t.compare.empty())
        readPair(t.compare, o.compareLeft, o.compareRight);
    o.dividerGiven = !t.divider.empty() && readDividerShare(t.divider, o.divider).empty();
    o.fovGiven = !t.fov.empty() && readFieldOfView(t.fov, o.fov).empty();
    o.depthGiven = !t.depth.empty() && readDepth(t.depth, o.depth).empty();
    o.biasGiven = !t.bias.empty() && readBias(t.bias, o.bias).empty();
    // A closed standard input would be the next descriptor opened: the
    // window system's connection, which the console must not read.
    if (o.console && fcntl(STDIN_FILENO, F_GETFD) == -1) {
        reportUsageError("--console: standard input is not open");
        return usageError;
    }
    return enterDataFolder(o);
}
