// The commands that drive a running workbench: the same words for standard
// input (--console), the command line (-e) and, where a key does the same,
// the keys. Parsed without a GL; run against the shell.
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
    overlay,
    compare,
    divider,
    state,
    wait,
    frames,
    quit
};

struct Command {
    Verb verb = Verb::help;
    int number = 0;                             // shader, set (0: the next), method, frames
    bool on = false;                            // orbit, animate, overlay, compare
    char axis = 'z';                            // view
    double seconds = 0.0;                       // wait
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // light, rotate; fov, depth, bias, divider;
                                                // compare's A and B
    std::string text;                           // the uniform's name; the screenshot's file
    UniformValues uniform;
};

// Relative files of `screenshot` are named from this folder (the one the
// program was started in); from the working directory until it is set.
void nameFilesFrom(const std::string& folder);

// The texture sets that `set N` and --set choose from, numbered from 1: the
// shipped ones (keys 9 and 0) and the materials.
int selectableSets();

// Reads one line into command. Returns what is wrong with it, after the
// command's name ("shader: '9' is not a whole number from 1 to 8"), or
// empty. A blank line is not a command. `set N` takes a set from 1 to sets:
// the command line knows the materials before they are added.
std::string parseCommand(const std::string& line, Command& command, int sets = selectableSets());

// Whether the last of the commands is quit: a sequence a script runs to its end.
bool endsInQuit(const std::vector<std::string>& commands);

// Runs a command that changes or shows the view; the runner of the commands
// does wait, frames, screenshot and quit itself. What the command has to say
// is one line on standard output; returns why it could not be done, or empty.
std::string runCommand(const Command& command);

// The values of the options that set what commands set, with the same
// checks: each returns what is wrong with the text, or empty.
std::string readFieldOfView(const std::string& text, float& degrees);
std::string readDepth(const std::string& text, float& depth);
std::string readBias(const std::string& text, float& bias);
std::string readDividerShare(const std::string& text, float& share);
// NAME=VALUE[,VALUE...]
std::string readUniformAssignment(const std::string& text, std::string& name,
                                  UniformValues& values);
