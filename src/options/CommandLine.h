// The command line: start-up presets, a screenshot or a benchmark instead of
// the interactive run. Every field's default is the program's plain start.
#pragma once

#include "materials/Material.h"

#include <string>
#include <vector>

struct Options {
    std::vector<char*> glutArgs; // argv[0] and the window system's options, for glutInit
    std::string data;            // folder of shaders/ and images/; empty: the working one
    int width = 800;
    int height = 800;
    int shader = 0; // 1 to 8; 0 keeps the start-up program
    int set = 0;    // 1 to 2 + the materials; 0 keeps the start-up texture set
    int method = 0; // 1 to 3; 0 keeps the start-up drawing method
    bool orbit = false;
    bool frozen = false;
    bool light = false; // lightPosition was given
    float lightPosition[3] = {4.0f, 0.0f, 5.0f};
    bool rotate = false;                          // rotation was given
    float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // degrees, then the axis
    int ticks = 0;
    int compareLeft = 0;  // 1 to 8, with compareRight; 0: no comparison
    int compareRight = 0; // 1 to 8, the selected program
    bool dividerGiven = false;
    float divider = 0.5f;     // the comparison's divider: the share of the width left of it
    std::string screenshot;   // absolute; empty: no screenshot
    std::string contactSheet; // absolute; empty: no contact sheet
    double benchmark = 0.0;   // seconds per drawing method; 0: no benchmark
    std::string json;         // absolute; empty: no JSON
    std::string accuracy;     // absolute: each effect's error as JSON; empty: not measured
    bool watch = false;       // apply saved shaders and images while running
    bool check = false;       // load and build everything, report, exit
    std::vector<MaterialOption> materials; // texture sets 3 and up, each as given and read

    bool fovGiven = false;
    float fov = 45.0f; // degrees
    bool depthGiven = false;
    float depth = 0.0f; // the texture set's heightScale
    bool biasGiven = false;
    float bias = 0.0f;                 // the texture set's perspectiveBias
    std::vector<std::string> uniforms; // NAME=VALUE[,VALUE...], in order
    bool headless = false;             // draw offscreen, whatever the display
    bool console = false;              // read commands from standard input
    std::vector<std::string> exec;     // commands to run after start-up, in order
    std::string startFolder;           // absolute: the working directory at start
};

// Whether the options ask for a scripted run instead of the interactive one:
// --check, a mode that draws and exits (--screenshot, --contact-sheet,
// --benchmark), or -e commands that end in quit.
bool asksScriptedRun(const Options& options);

// What parseCommandLine returns when the program is to go on.
const int goOn = -1;
// Exit statuses beside 0 (everything loaded and built) and 1 (something did
// not): a mistake on the command line, and a window that could not be opened.
const int usageError = 2;
const int noDisplay = 3;

// Parses argv into options, takes the window system's options aside for
// glutInit, and enters the --data folder (file paths given are made absolute
// first). Returns goOn, or the exit status: 0 after --help or --version, 2
// after a usage error, which it reports on standard error.
int parseCommandLine(int argc, char** argv, Options& options);
