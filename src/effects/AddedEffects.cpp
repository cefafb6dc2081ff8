/*
 * Keeps the table of effects given by option and builds the shader program behind each. addEffects
 * has to run first, since it fills the table that the other functions index by program number. A
 * load, whether it reads the files or takes texts handed in, follows one path: get both texts,
 * expand their includes, list the files found, then compile. Its outcome stays in the table for
 * the query functions until the next load of that program replaces it.
 */
#include "effects/AddedEffects.h"

#include "shader/Shader.h"

#include <cstdio>

namespace {

struct Added {
    EffectOption option;
    int program;
    std::string text[2]; // each main file's as last read: vertex, fragment
    StageLoad stages[2];
    unsigned loads = 0;
    bool includeFailed = false;
};

std::vector<Added> added; // filled once, before anything points into it
std::vector<EffectFile> files;

// k has to pass isAddedProgram, as the index is not checked here. Programs are numbered in the
// order they are added, so program numberOfShaders sits at index 0.
Added& of(int k) {
    return added[k - numberOfShaders];
}

void listFile(EffectFile::Role role, const std::string& path, int program) {
    // An entry is told apart by role, path and program together: a file that two programs include
    // is listed once for each, and a reload with the same includes adds nothing.
    for (const EffectFile& file : files)
        if (file.role == role && file.path == path && file.program == program)
            return;
    files.push_back({role, path, program});
}

// A failed include is said where the GL's logs go, as compilers say errors.
void sayIncludeError(const IncludeError& e) {
    FILE* out = Shader::logsOnStandardError ? stderr : stdout;
    std::fprintf(out, "%s:%d:%d: error: %s\n", e.file.c_str(), e.line, e.column, e.message.c_str());
    std::fflush(out);
}

// One load: each stage's text given, read again or kept, then expanded; the
// program built only when every include was found.
void load(Added& a, const std::string* given[2], bool read) {
    a.loads++;
    a.includeFailed = false;
    for (int s = 0; s < 2; s++) {
        StageLoad& stage = a.stages[s];
        // A stage neither given nor read keeps both its text and its unreadable flag from the load
        // before.
        if (given[s]) {
            a.text[s] = *given[s];
            stage.unreadable = false;
        } else if (read) {
            stage.unreadable = readShaderFile(stage.file.path, a.text[s]) != 0;
        }
        stage.expansion = expandIncludes(stage.file, a.text[s]);
        for (const SourceFile& file : stage.expansion.included)
            listFile(EffectFile::included, file.path, a.program);
        // The loop goes on after a failure, so that one load reports the include errors of both
        // stages.
        if (stage.expansion.error) {
            sayIncludeError(*stage.expansion.error);
            a.includeFailed = true;
        }
    }
    if (a.includeFailed)
        return;
    Shader& shader = shaderOf(a.program);
    shader.loadVertexShaderFromString(a.stages[0].expansion.text);
    shader.loadFragmentShaderFromString(a.stages[1].expansion.text);
    shader.compileAndLink();
    if (a.program == selectedShader)
        updateSelectedShader();
}

} // namespace

void addEffects(const std::vector<EffectOption>& options) {
    for (const EffectOption& option : options) {
        Added a;
        a.option = option;
        a.program = addShader();
        // Effects are numbered from 1 and vertexFiles from 0, hence the - 1.
        a.stages[0].file = option.vertex.path.empty() ? SourceFile{vertexFiles[frameEffect - 1],
                                                                   vertexFiles[frameEffect - 1]}
                                                      : option.vertex;
        a.stages[1].file = option.fragment;
        listFile(EffectFile::vertex, a.stages[0].file.path, a.program);
        listFile(EffectFile::fragment, a.stages[1].file.path, a.program);
        added.push_back(a);
    }
}

int addedEffectCount() {
    return (int)added.size();
}

bool isAddedProgram(int k) {
    return k >= numberOfShaders && k < numberOfShaders + addedEffectCount();
}

const std::string& addedEffectName(int k) {
    return of(k).option.name;
}

const EffectOption& addedEffectOption(int k) {
    return of(k).option;
}

void loadAddedProgram(int k) {
    const std::string* none[2] = {nullptr, nullptr};
    load(of(k), none, true);
}

void rebuildAddedProgram(int k, const std::string* vertex, const std::string* fragment) {
    const std::string* given[2] = {vertex, fragment};
    load(of(k), given, false);
}

void loadAddedPrograms() {
    for (const Added& a : added)
        loadAddedProgram(a.program);
}

const StageLoad& addedStage(int k, bool fragment) {
    return of(k).stages[fragment ? 1 : 0];
}

unsigned addedLoads(int k) {
    return of(k).loads;
}

bool addedIncludeFailed(int k) {
    return of(k).includeFailed;
}

// Paths are compared as strings, so path has to be spelled as the expansion spells it.
bool addedProgramIncludes(int k, const std::string& path) {
    for (const StageLoad& stage : of(k).stages)
        for (const SourceFile& file : stage.expansion.included)
            if (file.path == path)
                return true;
    return false;
}

int effectFileCount() {
    return (int)files.size();
}

// The reference holds only until a load lists a new file, which may move the vector's elements.
const EffectFile& effectFile(int i) {
    return files[i];
}
