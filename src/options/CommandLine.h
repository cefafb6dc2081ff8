// The command line, the one table of its options: start-up presets, and a
// check, a screenshot, a contact sheet, a benchmark or the effects' accuracy
// instead of the interactive run. Every field's default is the program's plain start.
#pragma once

#include "effects/EffectOption.h"
#include "materials/Material.h"
#include "options/Commands.h"
#include "record/Recording.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// What the run does, decided once, as the options are read.
enum class Mode {
    interactive,  // the window
    check,        // --check: load, build, report, exit
    screenshot,   // --screenshot
    contactSheet, // --contact-sheet
    benchmark,    // --benchmark
    accuracy,     // --accuracy
    record,       // --record
    script,       // -e commands that end in quit
    newEffect,    // --new-effect: write a new effect's files, exit without a window
};

struct Options {
    Mode mode = Mode::interactive;
    std::vector<char*> glutArgs; // argv[0] and the window system's options, for glutInit
    std::string data;            // folder of shaders/ and images/; empty: the working one
    int width = 800;
    int height = 800;
    std::optional<int> effect; // --shader
    std::optional<int> set;
    std::optional<int> method;
    bool orbit = false;
    bool frozen = false;
    std::optional<std::array<float, 3>> light;
    std::optional<std::array<float, 4>> rotation; // degrees, then the axis
    int ticks = 0;
    std::optional<std::array<int, 2>> compare; // A, B: B is the selected one
    bool compareReference = false;             // A,reference: A beside its reference
    std::optional<float> divider;              // the share of the width left of it
    std::optional<float> fov;                  // degrees
    std::optional<float> depth;                // the texture set's heightScale
    std::optional<float> bias;                 // the texture set's perspectiveBias
    std::vector<UniformOption> uniforms;       // in order
    bool overlay = false;
    bool panel = false;
    std::string screenshot;                // absolute
    std::string contactSheet;              // absolute
    double benchmark = 0.0;                // seconds per drawing method
    std::string json;                      // absolute; empty: no JSON
    std::string accuracy;                  // absolute: the JSON of each effect's error
    Recording recording;                   // --record FILE (absolute), --frames, --fps, --turntable
    bool watch = false;                    // apply saved shaders and images while running
    std::vector<MaterialOption> materials; // texture sets 3 and up, each as given and read
    std::vector<EffectOption> effects;     // effects 9 and up, each as given and found
    int newEffectFrom = 0;                 // --new-effect N NAME: the shipped effect N
    SourceFile newEffect;                  // and NAME, absolute and as given
    bool headless = false;                 // draw offscreen, whatever the display
    bool console = false;                  // read commands from standard input
    std::vector<std::string> exec;         // commands to run after start-up, in order
    std::string startFolder;               // absolute: the working directory at start
};

// Whether the mode draws and exits instead of showing the window: every mode
// but the interactive one.
bool asksScriptedRun(const Options& options);

// What parseCommandLine returns when the program is to go on.
const int goOn = -1;
// Exit statuses beside 0 (everything loaded and built) and 1 (something did
// not): a mistake on the command line, and no display or GL to draw with.
const int usageError = 2;
const int noDisplay = 3;

// Parses argv into options, takes the window system's options aside for
// glutInit, and enters the --data folder (file paths given are made absolute
// first). Returns goOn, or the exit status: 0 after --help (which prints the
// options, then what helpFooter makes) or --version, 2 after a usage error, which it
// reports on standard error. Nothing but the options is read or changed.
int parseCommandLine(int argc, char** argv, Options& options, std::string (*helpFooter)());

// Every option as --help lists it: its names and value ("-e,--exec COMMAND")
// and its line of help.
struct OptionHelp {
    std::string names;
    std::string does;
};
std::vector<OptionHelp> optionHelp();
