#include "Watch.h"

#include "Diagnostics.h"
#include "ResourceCheck.h"
#include "main.h"
#include "png/PNGImage.h"
#include "shaderdev.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int numberOfPrograms = 8;
const int firstImage = 2 * numberOfPrograms;
// A save is applied once nothing has written its file for this long: editors
// write a file in several steps (rename, create, write, close, chmod), and a
// burst of saves gives one reload. Short enough to feel immediate.
const double quietMs = 50.0;
const char* const windowTitle = "Tessaline";

const char* const imageFiles[watchedFiles - firstImage] = {
    "images/1-heightmap.png", "images/1-normalmap.png", "images/2-heightmap.png",
    "images/2-normalmap.png", "images/rain.png",
};

// Watched file i: the vertex and fragment sources of each program in turn, as
// the workbench names them, then the images.
const char* pathOf(int file) {
    if (file < firstImage)
        return file % 2 == 0 ? vertexFiles[file / 2] : fragmentFiles[file / 2];
    return imageFiles[file - firstImage];
}
const char* const folders[2] = {"shaders", "images"};

// What inotify has told of one file since it was last applied.
struct FileState {
    bool open;    // written to and not yet closed
    bool pending; // saved; applied once quiet
    double dueMs; // when the quiet moment ends
};

int inotifyFd = -1;
int folderWatch[2] = {-1, -1};
FileState files[watchedFiles];
std::string programError[numberOfPrograms]; // first located error of the last build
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
        for (int i = 0; i < watchedFiles; i++)
            if (path == pathOf(i))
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

void rebuildProgram(int k) {
    Shader& shader = shaders[k];
    shader.loadVertexShaderFromFile(pathOf(2 * k));
    shader.loadFragmentShaderFromFile(pathOf(2 * k + 1));
    shader.compileAndLink();
    if (k == selectedShader)
        updateSelectedShader();
    fflush(stdout);
}

// Where the workbench holds the texture name of image i of the watched
// images; the rain's is its own (null).
int* workbenchTexture(int image) {
    return image < 4 ? &textures[image / 2][image % 2] : nullptr;
}

int textureOf(int image) {
    int* slot = workbenchTexture(image);
    return slot ? *slot : pSystem.getParticleTexture();
}

// Decodes the image again into the texture it already has; the texture's
// parameters stay as registration set them. A workbench image that had no
// texture (its first load failed) is registered now; the rain keeps the
// texture it was started with.
void reloadImage(int image) {
    const char* path = pathOf(firstImage + image);
    PNGImage picture(path);
    int bits = picture.numberOfBitsPerPixel();
    if (bits != 24 && bits != 32) {
        // The loader's message has no line break; it comes before ours.
        putchar('\n');
        fflush(stdout);
        fprintf(stderr, "%s: error: not loaded; the texture is kept\n", path);
        return;
    }
    GLint oldBinding = 0, oldAlignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldBinding);
    int name = textureOf(image);
    if (name <= 0 && workbenchTexture(image)) {
        *workbenchTexture(image) = registerImage(path);
        glBindTexture(GL_TEXTURE_2D, (GLuint)oldBinding);
        return;
    }
    if (name <= 0) {
        fprintf(stderr, "%s: error: the rain had no texture at start-up; restart to load it\n",
                path);
        return;
    }
    GLenum format = bits == 24 ? GL_RGB : GL_RGBA;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    // Rows are tightly packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, (GLuint)name);
    glTexImage2D(GL_TEXTURE_2D, 0, format, picture.width(), picture.height(), 0, format,
                 GL_UNSIGNED_BYTE, picture.data());
    GLenum err = glGetError();
    glBindTexture(GL_TEXTURE_2D, (GLuint)oldBinding);
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
    if (err != GL_NO_ERROR)
        fprintf(stderr, "%s: error: %s\n", path, (const char*)gluErrorString(err));
}

// Where the GL's log says no error, the failure still has a line of its own.
Diagnostics locatedOrSaid(Diagnostics located, const std::string& file, const char* what) {
    if (located.errors == 0) {
        Diagnostics said;
        said.lines = file + ": error: " + what + "\n";
        said.errors = 1;
        said.firstError = file + ": error: " + what;
        located += said;
    }
    return located;
}

// The text the GL was given, read again from the file.
std::string sourceOf(const std::string& file) {
    std::ifstream in(file, std::ios::in | std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

} // namespace

const char* watchedPath(int file) {
    return pathOf(file);
}

bool startWatch() {
    inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd < 0) {
        fprintf(stderr, "rainwright: --watch: inotify: %s\n", strerror(errno));
        return false;
    }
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

int takeSavedFiles(bool saved[watchedFiles]) {
    double now = nowMs();
    readEvents(now);
    int count = 0;
    for (int i = 0; i < watchedFiles; i++) {
        FileState& file = files[i];
        saved[i] = file.pending && !file.open && now >= file.dueMs && exists(pathOf(i));
        if (saved[i] || (file.pending && !exists(pathOf(i))))
            file.pending = false;
        count += saved[i];
    }
    return count;
}

void applySavedFiles() {
    bool saved[watchedFiles];
    if (takeSavedFiles(saved) == 0)
        return;
    // Both sources of a program saved together (a checkout) build it once.
    for (int k = 0; k < numberOfPrograms; k++) {
        if (!saved[2 * k] && !saved[2 * k + 1])
            continue;
        for (int i = 2 * k; i <= 2 * k + 1; i++)
            if (saved[i])
                fprintf(stderr, "reloaded %s\n", pathOf(i));
        rebuildProgram(k);
        reportProgram(k);
    }
    for (int image = 0; firstImage + image < watchedFiles; image++) {
        if (!saved[firstImage + image])
            continue;
        fprintf(stderr, "reloaded %s\n", pathOf(firstImage + image));
        reloadImage(image);
    }
    updateWindowTitle();
}

bool reportProgram(int k) {
    // The messages on standard output come first, also in a terminal.
    fflush(stdout);
    const std::string vertex = pathOf(2 * k), fragment = pathOf(2 * k + 1);
    ProgramStatus status = checkProgram(k);
    const std::string vertexSource = sourceOf(vertex), fragmentSource = sourceOf(fragment);
    Diagnostics located;
    if (!status.vertexCompiled)
        located += locatedOrSaid(locateCompileLog(vertex, vertexSource, status.vertexLog), vertex,
                                 "does not compile");
    if (!status.fragmentCompiled)
        located += locatedOrSaid(locateCompileLog(fragment, fragmentSource, status.fragmentLog),
                                 fragment, "does not compile");
    if (status.vertexCompiled && status.fragmentCompiled && !status.linked)
        located += locatedOrSaid(
            locateLinkLog(vertex, vertexSource, fragment, fragmentSource, status.linkLog),
            vertex + ", " + fragment, "does not link");
    fputs(located.lines.c_str(), stderr);
    programError[k] = located.firstError;
    return located.lines.empty();
}

bool reportAllPrograms() {
    bool all = true;
    for (int k = 0; k < numberOfPrograms; k++)
        all = reportProgram(k) && all;
    updateWindowTitle();
    return all;
}

bool reportResources() {
    bool loaded[watchedFiles - firstImage];
    bool allLoaded = true;
    for (int image = 0; firstImage + image < watchedFiles; image++) {
        loaded[image] = imageLoaded(textureOf(image));
        allLoaded = allLoaded && loaded[image];
    }
    // The loader's messages end in no line break; what follows starts a line.
    if (!allLoaded)
        putchar('\n');
    bool allBuilt = reportAllPrograms();
    for (int image = 0; firstImage + image < watchedFiles; image++)
        if (!loaded[image])
            fprintf(stderr, "%s: error: not loaded\n", pathOf(firstImage + image));
    return allBuilt && allLoaded;
}
