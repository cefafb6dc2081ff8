#include "live/LiveReload.h"

#include "live/Diagnostics.h"
#include "live/FileWatch.h"
#include "live/InputFiles.h"
#include "live/ResourceCheck.h"
#include "materials/Material.h"
#include "platform/GLSupport.h"
#include "platform/WindowSystem.h"
#include "png/PNGImage.h"
#include "shaderdev.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool watching = false;
// The watch's number of each input file, in their order.
std::vector<int> followed;

bool isSource(const InputFile& file) {
    return file.kind == InputFile::vertexSource || file.kind == InputFile::fragmentSource;
}

void followNewFiles() {
    for (int i = (int)followed.size(); i < inputFileCount(); i++) {
        const InputFile& file = inputFile(i);
        followed.push_back(followFile(file.path, isSource(file) ? Holds::source : Holds::image));
    }
}

// What a followed file is read for: every input file of its path.
std::vector<const InputFile*> entriesOf(int file) {
    std::vector<const InputFile*> entries;
    for (size_t i = 0; i < followed.size(); i++)
        if (followed[i] == file)
            entries.push_back(&inputFile((int)i));
    return entries;
}

// The last line of a source that holds more than blanks and comments; 0 when
// none does.
int lastCodeLine(const std::string& text) {
    int line = 1, last = 0;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        bool comment =
            c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*');
        if (comment && text[i + 1] == '/') {
            i = std::min(text.find('\n', i), text.size()) - 1;
        } else if (comment) {
            size_t end = text.find("*/", i + 2);
            // A comment left open is where the text stops.
            if (end == std::string::npos)
                return line;
            line += (int)std::count(text.begin() + i, text.begin() + end, '\n');
            i = end + 1;
        } else if (c == '\n') {
            line++;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            last = line;
        }
    }
    return last;
}

// Whether the source compiles as a shader of the stage, on a shader object of
// its own; the GL's log.
bool compiles(GLenum stage, const std::string& source, std::string& log) {
    GLhandleARB object = glCreateShaderObjectARB(stage);
    const char* code = source.c_str();
    glShaderSourceARB(object, 1, &code, nullptr);
    glCompileShaderARB(object);
    GLint compiled = 0, length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    std::vector<char> text(std::max(length, 1), '\0');
    glGetInfoLogARB(object, (GLsizei)text.size(), nullptr, text.data());
    glDeleteObjectARB(object);
    log = text.data();
    return compiled != 0;
}

// A saved source that fails to compile only at its end, wherever it was
// cut, is the first part of a save made in several opens, as scripts and
// some tools write: it waits, unbuilt and unsaid, until its file settles.
bool cutShort(const SavedFile& saved, const InputFile& source) {
    if (saved.settled || !hasShaderPrograms())
        return false;
    GLenum stage =
        source.kind == InputFile::vertexSource ? GL_VERTEX_SHADER_ARB : GL_FRAGMENT_SHADER_ARB;
    std::string log;
    if (compiles(stage, saved.text, log))
        return false;
    Diagnostics located = locateCompileLog(source.path, saved.text, log);
    int end = lastCodeLine(saved.text);
    return located.errors > 0 && std::all_of(located.errorLines.begin(), located.errorLines.end(),
                                             [end](int line) { return line >= end; });
}

void updateWindowTitle() {
    showTitleNote(firstBuildError());
}

// Prints the located diagnostics of program k's last build.
void reportProgram(int k) {
    // The messages on standard output come first, also in a terminal.
    fflush(stdout);
    fputs(locatedDiagnostics(k).lines.c_str(), stderr);
}

// Rebuilds program k from the saved sources read, and the ones it had.
void rebuildProgram(int k, const SavedFile* vertex, const SavedFile* fragment) {
    Shader& shader = shaders[k];
    if (vertex)
        shader.loadVertexShaderFromString(vertex->text);
    if (fragment)
        shader.loadFragmentShaderFromString(fragment->text);
    shader.compileAndLink();
    if (k == selectedShader)
        updateSelectedShader();
    fflush(stdout);
}

// Decodes the image again into the texture it already has; the texture's
// parameters stay as registration set them. A workbench image that had no
// texture (its first load failed) is registered now; the rain keeps the
// texture it was started with.
void reloadImage(const InputFile& image) {
    const char* path = image.path.c_str();
    PNGImage picture(path);
    int bits = picture.numberOfBitsPerPixel();
    if (bits != 24 && bits != 32) {
        // The loader's message has no line break; it comes before ours.
        putchar('\n');
        fflush(stdout);
        fprintf(stderr, "%s: error: not loaded; the texture is kept\n", path);
        return;
    }
    GLint oldBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldBinding);
    int name = imageTexture(image);
    int* slot = workbenchTexture(image);
    if (name <= 0 && slot) {
        *slot = registerImage(path);
        glBindTexture(GL_TEXTURE_2D, (GLuint)oldBinding);
        return;
    }
    if (name <= 0) {
        fprintf(stderr, "%s: error: the rain had no texture at start-up; restart to load it\n",
                path);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, (GLuint)name);
    GLenum err = uploadImage(picture);
    glBindTexture(GL_TEXTURE_2D, (GLuint)oldBinding);
    if (err != GL_NO_ERROR)
        fprintf(stderr, "%s: error: %s\n", path, (const char*)gluErrorString(err));
}

// The saves of one tick by what their files are read for, each file's
// "reloaded" line said once however many things it serves.
struct Saves {
    std::vector<const SavedFile*> vertex, fragment; // by program; null where not saved
    std::vector<std::pair<const SavedFile*, const InputFile*>> images;
    std::vector<const SavedFile*> maps;
    std::vector<bool> materials; // by material
    std::vector<const SavedFile*> said;

    void sayReloaded(const SavedFile* saved) {
        if (std::find(said.begin(), said.end(), saved) != said.end())
            return;
        fprintf(stderr, "reloaded %s\n", followedPath(saved->file).c_str());
        said.push_back(saved);
    }
};

void sortSave(const SavedFile& saved, const InputFile& file, Saves& saves) {
    switch (file.kind) {
    case InputFile::vertexSource:
        saves.vertex[file.program] = &saved;
        break;
    case InputFile::fragmentSource:
        saves.fragment[file.program] = &saved;
        break;
    case InputFile::image:
        saves.images.push_back({&saved, &file});
        break;
    case InputFile::materialMap:
        saves.maps.push_back(&saved);
        saves.materials[file.material] = true;
        break;
    }
}

// Both sources of a program saved together (a checkout) build it once.
void applySources(int k, Saves& saves) {
    const SavedFile *vertex = saves.vertex[k], *fragment = saves.fragment[k];
    if (!vertex && !fragment)
        return;
    for (const SavedFile* saved : {vertex, fragment})
        if (saved)
            saves.sayReloaded(saved);
    rebuildProgram(k, vertex, fragment);
    reportProgram(k);
}

// Loads each material with a saved map again, once however many were saved:
// a saved height map derives its normal map again.
void applyMaterials(Saves& saves) {
    for (const SavedFile* saved : saves.maps)
        saves.sayReloaded(saved);
    for (int m = 0; m < (int)saves.materials.size(); m++)
        if (saves.materials[m])
            reloadMaterial(m);
}

} // namespace

bool startWatch() {
    watching = startFileWatch();
    if (watching)
        followNewFiles();
    return watching;
}

void applySavedFiles() {
    if (!watching)
        return;
    followNewFiles();
    std::vector<SavedFile> saved = takeSavedFiles();
    if (saved.empty())
        return;
    Saves saves;
    saves.vertex.assign(numberOfShaders, nullptr);
    saves.fragment.assign(numberOfShaders, nullptr);
    saves.materials.assign(materialCount(), false);
    for (const SavedFile& file : saved) {
        std::vector<const InputFile*> entries = entriesOf(file.file);
        if (isSource(*entries.front()) && cutShort(file, *entries.front())) {
            holdUnfinished(file);
            continue;
        }
        for (const InputFile* entry : entries)
            sortSave(file, *entry, saves);
    }
    for (int k = 0; k < numberOfShaders; k++)
        applySources(k, saves);
    for (const auto& image : saves.images) {
        saves.sayReloaded(image.first);
        reloadImage(*image.second);
    }
    applyMaterials(saves);
    updateWindowTitle();
}

void reportRebuiltPrograms() {
    if (!watching)
        return;
    for (int k = 0; k < numberOfShaders; k++)
        reportProgram(k);
    updateWindowTitle();
}

void reportStartUp() {
    reportResources();
    updateWindowTitle();
}
