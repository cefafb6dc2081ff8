// Scratch builds of the programs from their files, and what loaded.
#pragma once
#include <string>
struct ProgramStatus {
    bool vertexCompiled, fragmentCompiled, linked;
    std::string vertexLog, fragmentLog, programLog;
};
ProgramStatus checkProgram(int k);
bool imageLoaded(int name);
int countFailures();
