// The user's own effects after the shipped eight: each given by its --effect
// (EffectOption.h), its program made when it is added, its two sources read
// and their includes expanded (Includes.h) at every build, so that each is an
// effect as the shipped ones are: selected, compared, timed, checked and
// watched by its number.
#pragma once

#include "effects/EffectOption.h"
#include "effects/Includes.h"
#include "shaderdev.h"

#include <string>
#include <vector>

inline constexpr int maxAddedEffects = maxShaders - numberOfShaders;

// Gives each effect the program after the shipped ones and those added
// before it, and lists its main files; no GL call.
void addEffects(const std::vector<EffectOption>& options);
int addedEffectCount();
// Program k (numberOfShaders and up) is an added effect's.
bool isAddedProgram(int k);
const std::string& addedEffectName(int k);
// The option program k was added by, for the state line.
const EffectOption& addedEffectOption(int k);

// Reads program k's main files again, expands their includes and builds it;
// its uniforms are written when it is the selected one. A main file that
// cannot be read is built from the text read before. An #include that fails
// is printed as compilers print errors, and nothing is built: the program
// built before keeps drawing.
void loadAddedProgram(int k);
// The same with the saved texts of its main files, where given, and the
// texts read before for the others.
void rebuildAddedProgram(int k, const std::string* vertex, const std::string* fragment);
// Every added program, in order: at start-up and on the reload.
void loadAddedPrograms();

// One stage of program k as its last load left it, for the reports.
struct StageLoad {
    SourceFile file;         // the main file: effect frameEffect's for its vertex stage
    bool unreadable = false; // it could not be read: the text read before was built
    Expansion expansion;     // its error: nothing was built
};
const StageLoad& addedStage(int k, bool fragment);
// How many loads program k has had: a load whose include failed builds
// nothing, so the build's number does not tell it.
unsigned addedLoads(int k);
// An include of the last load failed: what draws is the program built before.
bool addedIncludeFailed(int k);
// The last load of program k named PATH (absolute) in an #include.
bool addedProgramIncludes(int k, const std::string& path);

// The files of the added effects as the watch follows them, absolute: each
// program's main files from when it is added, then each file its includes
// name, as loads find them. An entry, once listed, stays.
struct EffectFile {
    enum Role { vertex, fragment, included };
    Role role;
    std::string path;
    int program;
};
int effectFileCount();
const EffectFile& effectFile(int i);
