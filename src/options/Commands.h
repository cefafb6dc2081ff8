// The commands that drive a running workbench, the one table of them: their
// words, what each takes and its line of help, for standard input
// (--console), the command line (-e) and the help. Parsed here without a GL;
// the console runs them (console/Console.h).
#pragma once

#include "workbench/Uniforms.h"

#include <string>
#include <vector>

enum class Verb {
    help,
    shader,
    set,
    method,
    light,
    orbit,
    animate,
    rotate,
    view,
    fov,
    reload,
    depth,
    bias,
    uniform,
    uniforms,
    screenshot,
    record,
    overlay,
    panel,
    compare,
    divider,
    state,
    wait,
    frames,
    cancel,
    accuracy,
    quit
};

struct Command {
    Verb verb = Verb::help;
    int number = 0;         // shader, set (0: next), method, frames, record, accuracy (0: selected)
    bool on = false;        // orbit, animate, overlay, panel, compare
    bool reference = false; // compare A,reference
    char axis = 'z';        // view
    double seconds = 0.0;   // wait
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // light, rotate; fov, depth, bias, divider;
                                                // compare's A and B
    std::string text; // the uniform's name; the screenshot's and record's file; help's word
    UniformValues uniform;
};

// A command as the help shows it: its usage and what it does.
struct CommandHelp {
    const char* usage; // "shader N"
    std::string does;
};
// Every command, in the order `help` lists them.
std::vector<CommandHelp> commandHelp();
// The usage and the line of help of the command named word, or empty.
std::string helpOf(const std::string& word);

// What the numbers a command names may reach: the effects and the texture
// sets of the run.
struct CommandLimits {
    int effects;
    int sets;
};
// The run's own: every effect and set there is now.
CommandLimits currentLimits();

// Relative files of `screenshot` are named from this folder (the one the
// program was started in); from the working directory until it is set.
void nameFilesFrom(const std::string& folder);

// Reads one line into command. Returns what is wrong with it, after the
// command's name ("shader: '9' is not a whole number from 1 to 8"), or
// empty. A blank line is not a command.
std::string parseCommand(const std::string& line, Command& command,
                         const CommandLimits& limits = currentLimits());

// Whether the last of the commands is quit: a sequence a script runs to its end.
bool endsInQuit(const std::vector<std::string>& commands);

// What --compare and compare name: A,B, two effects from 1 to effects, or
// A,reference, effect A beside its reference (reference true, b 0).
std::string readComparison(const std::string& text, int effects, int& a, int& b, bool& reference);

// NAME=VALUE[,VALUE...], as --uniform gives it.
std::string readUniformAssignment(const std::string& text, std::string& name,
                                  UniformValues& values);
// A --uniform: of the start-up program, or of effect N (N:NAME=VALUE), as the
// state line gives the left side of a comparison.
struct UniformOption {
    int effect = 0; // 0: the selected one
    std::string name;
    UniformValues values;
};
std::string readUniformOption(const std::string& text, UniformOption& uniform);
