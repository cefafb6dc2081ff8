#include "Watch.h"

#include "Diagnostics.h"
#include "ResourceCheck.h"
#include "png/PNGImage.h"
#include "shaderdev.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int sourceFiles = 2 * numberOfShaders;
// A save is applied once nothing has written its file for this long: editors
// write a file in several steps (rename, create, write, close, chmod), and a
// burst of saves gives one reload. Short enough to feel immediate.
const double quietMs = 50.0;
const char* const windowTitle = "Tessaline";
const char* const folders[2] = {"shaders", "images"};

// What inotify has told of one file since it was last applied.
struct FileState {
    bool open;    // written to and not yet closed
    bool pending; // saved; applied once quiet
    double dueMs; // when the quiet moment ends
};

int inotifyFd = -1;
int folderWatch[2] = {-1, -1};
std::vector<FileState> files;
std::string programError[numberOfShaders]; // first located error of the last build
std::string shownTitle = windowTitle;

double nowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// The watched file the event names, or -1 (swap files, backups, temporary files).
int fileOf(const inotify_event& event) {
    for (int f = 0; f < 2; f++) {
        if (event.wd != folderWatch[f] || event.len == 0)
            continue;
        std::string path = std::string(folders[f]) + "/" + event.name;
        for (int i = 0; i < watchedFileCount(); i++)
            if (path == watchedPath(i))
                return i;
    }
    return -1;
}

void markSaved(FileState& file, double now) {
    file.open = false;
    file.pending = true;
    file.dueMs = now + quietMs;
}

void handleEvent(const inotify_event& event, double now) {
    if (event.mask & IN_Q_OVERFLOW) {
        // Events were lost: whatever may have changed is read again.
        for (FileState& file : files)
            markSaved(file, now);
        return;
    }
    int i = fileOf(event);
    if (i < 0 || (event.mask & IN_ISDIR))
        return;
    FileState& file = files[i];
    if (event.mask & (IN_CREATE | IN_MODIFY)) {
        // Being written: wait for the writer to close it.
        file.open = true;
        file.pending = false;
    } else if (event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) {
        markSaved(file, now);
    } else if (event.mask & (IN_DELETE | IN_MOVED_FROM)) {
        // Gone: what was loaded stays until the file comes back.
        file.open = false;
        file.pending = false;
    }
}

void readEvents(double now) {
    // Aligned for the events inotify writes into it.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t length = read(inotifyFd, buffer, sizeof buffer);
        if (length <= 0)
            return; // EAGAIN: nothing more queued
        for (ssize_t at = 0; at < length;) {
            const inotify_event& event = *reinterpret_cast<const inotify_event*>(buffer + at);
            handleEvent(event, now);
            at += sizeof(inotify_event) + event.len;
        }
    }
}

bool exists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// Reads the saved sources of program k, and only those, then rebuilds it.
void rebuildProgram(int k, bool vertexSaved, bool fragmentSaved) {
    Shader& shader = shaders[k];
    if (vertexSaved)
        shader.loadVertexShaderFromFile(vertexFiles[k]);
    if (fragmentSaved)
        shader.loadFragmentShaderFromFile(fragmentFiles[k]);
    shader.compileAndLink();
    if (k == selectedShader)
        updateSelectedShader();
    fflush(stdout);
}

// Decodes the image again into the texture it already has; the texture's
// parameters stay as registration set them. A workbench image that had no
// texture (its first load failed) is registered now; the rain keeps the
// texture it was started with.
void reloadImage(int image) {
    const char* path = imagePath(image);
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

// Set on the window only when it changes.
void updateWindowTitle() {
    std::string title = windowTitle;
    for (const std::string& error : programError)
        if (!error.empty()) {
            title += " - " + error;
            break;
        }
    if (title == shownTitle)
        return;
    glutSetWindowTitle(title.c_str());
    shownTitle = title;
}

// Prints the located diagnostics of program k's last build and keeps its
// first error for the title while it does not build.
void reportProgram(int k) {
    // The messages on standard output come first, also in a terminal.
    fflush(stdout);
    std::string located = locatedDiagnostics(k);
    fputs(located.c_str(), stderr);
    programError[k] = programBuilt(k) ? "" : firstError(located);
}

} // namespace

int watchedFileCount() {
    return sourceFiles + imageCount();
}

const char* watchedPath(int file) {
    if (file < sourceFiles)
        return file % 2 == 0 ? vertexFiles[file / 2] : fragmentFiles[file / 2];
    return imagePath(file - sourceFiles);
}

bool startWatch() {
    inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd < 0) {
        fprintf(stderr, "rainwright: --watch: inotify: %s\n", strerror(errno));
        return false;
    }
    files.assign(watchedFileCount(), FileState{false, false, 0.0});
    const uint32_t mask = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM |
                          IN_DELETE | IN_ONLYDIR;
    // A folder that cannot be watched leaves the other one watched.
    for (int f = 0; f < 2; f++) {
        folderWatch[f] = inotify_add_watch(inotifyFd, folders[f], mask);
        if (folderWatch[f] < 0)
            fprintf(stderr, "rainwright: --watch: %s: %s\n", folders[f], strerror(errno));
    }
    return true;
}

std::vector<bool> takeSavedFiles() {
    double now = nowMs();
    readEvents(now);
    std::vector<bool> saved(files.size(), false);
    for (size_t i = 0; i < files.size(); i++) {
        FileState& file = files[i];
        bool present = exists(watchedPath((int)i));
        saved[i] = file.pending && !file.open && now >= file.dueMs && present;
        if (saved[i] || (file.pending && !present))
            file.pending = false;
    }
    return saved;
}

void applySavedFiles() {
    if (inotifyFd < 0)
        return;
    std::vector<bool> saved = takeSavedFiles();
    bool any = false;
    // Both sources of a program saved together (a checkout) build it once.
    for (int k = 0; k < numberOfShaders; k++) {
        bool vertex = saved[2 * k], fragment = saved[2 * k + 1];
        if (!vertex && !fragment)
            continue;
        any = true;
        for (int i = 2 * k; i <= 2 * k + 1; i++)
            if (saved[i])
                fprintf(stderr, "reloaded %s\n", watchedPath(i));
        rebuildProgram(k, vertex, fragment);
        reportProgram(k);
    }
    for (int image = 0; image < imageCount(); image++) {
        if (!saved[sourceFiles + image])
            continue;
        any = true;
        fprintf(stderr, "reloaded %s\n", imagePath(image));
        reloadImage(image);
    }
    if (any)
        updateWindowTitle();
}

void reportRebuiltPrograms() {
    if (inotifyFd < 0)
        return;
    for (int k = 0; k < numberOfShaders; k++)
        reportProgram(k);
    updateWindowTitle();
}

void reportStartUp() {
    reportResources();
    for (int k = 0; k < numberOfShaders; k++)
        programError[k] = programBuilt(k) ? "" : firstError(locatedDiagnostics(k));
    updateWindowTitle();
}
