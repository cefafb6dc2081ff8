#include "live/Watch.h"

#include "live/Diagnostics.h"
#include "live/ResourceCheck.h"
#include "materials/Material.h"
#include "materials/MaterialImage.h"
#include "platform/WindowSystem.h"
#include "png/PNGImage.h"
#include "shaderdev.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int sourceFiles = 2 * numberOfShaders;
// A save is applied once nothing has changed its file for this long: editors
// write a file in several steps (rename, create, write, close, chmod), and a
// burst of saves gives one reload. Short enough to feel immediate. The file's
// own times tell how long it has been quiet, so a slow frame does not hold a
// save back for a further tick.
const double quietMs = 50.0;
// A file that is plainly unfinished (empty, or cut short) may be the middle of
// a save made in several opens; it is applied as it is only once it has stood
// this long.
const double settleMs = 1000.0;
const char* const windowTitle = "Tessaline";

const uint32_t folderMask = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM |
                            IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// In the folder that holds a watched folder: the folder coming back.
const uint32_t parentMask = IN_CREATE | IN_MOVED_TO;

// A folder of watched files, followed by its path: when it goes, its parent
// is watched for it to come back.
struct Folder {
    std::string path;
    std::string name;   // the last part of the path
    std::string parent; // the folder that holds it
    int wd;             // -1 while the folder is not there
    int parentWd;
    bool reportedGone;
};

// What a watched file's save has come to since it was last applied.
struct FileState {
    int folder;
    std::string name;
    bool open;    // written to and not yet closed
    bool pending; // changed; applied once quiet
    // The unfinished state last read, kept so that it is read once: its
    // identity, and for a source its text.
    bool unfinished;
    struct stat seen;
    std::string text;
};

int inotifyFd = -1;
std::vector<Folder> folders;
std::vector<FileState> files;
std::string programError[numberOfShaders]; // first located error of the last build
std::string shownTitle = windowTitle;

bool isSource(int file) {
    return file < sourceFiles;
}

double wallMs(const timespec& t) {
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double nowMs() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return wallMs(now);
}

// The last time the file or, for a link, the link changed: written, renamed
// into place or linked. The change time, unlike the modification time, is
// the kernel's own: no tool can set it in the future.
double lastChangeMs(const char* path, const struct stat& target) {
    double last = wallMs(target.st_ctim);
    struct stat link;
    if (lstat(path, &link) == 0)
        last = std::max(last, wallMs(link.st_ctim));
    return last;
}

bool sameState(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::string dirName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int folderOf(const std::string& path) {
    for (size_t f = 0; f < folders.size(); f++)
        if (folders[f].path == path)
            return (int)f;
    Folder folder{path, baseName(path), dirName(path), -1, -1, false};
    folders.push_back(folder);
    return (int)folders.size() - 1;
}

void markPending(FileState& file) {
    file.open = false;
    file.pending = true;
    file.unfinished = false;
}

// Watches the folder again; every file in it may have changed meanwhile.
void addFolderWatch(Folder& folder, bool saysWhenBack) {
    int wd = inotify_add_watch(inotifyFd, folder.path.c_str(), folderMask);
    if (wd < 0)
        return;
    if (folder.wd >= 0 && folder.wd != wd)
        inotify_rm_watch(inotifyFd, folder.wd);
    folder.wd = wd;
    if (saysWhenBack && folder.reportedGone)
        fprintf(stderr, "rainwright: --watch: %s is back; reading its files\n",
                folder.path.c_str());
    folder.reportedGone = false;
    for (FileState& file : files)
        if (&folders[file.folder] == &folder)
            markPending(file);
}

void folderGone(Folder& folder) {
    if (folder.wd >= 0)
        inotify_rm_watch(inotifyFd, folder.wd);
    folder.wd = -1;
    if (!folder.reportedGone)
        fprintf(stderr, "rainwright: --watch: %s has gone; watching for it to come back\n",
                folder.path.c_str());
    folder.reportedGone = true;
    // It may be back already (a checkout replaces it at once).
    addFolderWatch(folder, true);
}

void fileEvent(int folder, const inotify_event& event) {
    for (FileState& file : files) {
        if (file.folder != folder || file.name != event.name)
            continue;
        if (event.mask & IN_MODIFY) {
            // Being written: wait for the writer to close it.
            file.open = true;
            file.pending = false;
        } else if (event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE)) {
            // A link made in place gets no close: a creation is a save too,
            // and the writing that follows one waits for its own close.
            markPending(file);
        } else if (event.mask & (IN_DELETE | IN_MOVED_FROM)) {
            // Gone: what was loaded stays until the file comes back.
            file.open = false;
            file.pending = false;
        }
    }
}

void reloadEverything() {
    fprintf(stderr, "rainwright: --watch: more changes than inotify could queue; reading every "
                    "watched file again\n");
    for (Folder& folder : folders)
        addFolderWatch(folder, true);
}

void handleEvent(const inotify_event& event) {
    if (event.mask & IN_Q_OVERFLOW) {
        reloadEverything();
        return;
    }
    for (size_t f = 0; f < folders.size(); f++) {
        Folder& folder = folders[f];
        if (event.wd == folder.wd) {
            if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF))
                folderGone(folder);
            else if (event.len > 0 && !(event.mask & IN_ISDIR))
                fileEvent((int)f, event);
        }
        if (event.wd == folder.parentWd && event.len > 0 && folder.name == event.name)
            addFolderWatch(folder, true);
    }
}

void readEvents() {
    // Aligned for the events inotify writes into it.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t length = read(inotifyFd, buffer, sizeof buffer);
        if (length <= 0)
            return; // EAGAIN: nothing more queued
        for (ssize_t at = 0; at < length;) {
            const inotify_event& event = *reinterpret_cast<const inotify_event*>(buffer + at);
            handleEvent(event);
            at += sizeof(inotify_event) + event.len;
        }
    }
}

bool readText(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A source cut short ends inside a comment or with a bracket left open.
bool sourceUnfinished(const std::string& text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '/' && next == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (c == '/' && next == '*') {
            size_t end = text.find("*/", i + 2);
            if (end == std::string::npos)
                return true;
            i = end + 1;
        } else if (c == '{' || c == '(' || c == '[') {
            depth++;
        } else if (c == '}' || c == ')' || c == ']') {
            depth--;
        }
    }
    return text.empty() || depth > 0;
}

// How the images' formats start and end: a PNG with its image-end chunk, a
// JPEG with its end-of-image marker.
struct ImageFormat {
    std::string start, end;
};
template <size_t N> std::string mark(const unsigned char (&bytes)[N]) {
    return std::string(reinterpret_cast<const char*>(bytes), N);
}
const ImageFormat imageFormats[] = {
    {mark(pngSignature), mark(pngEnd)},
    {mark(jpegSignature), mark(jpegEnd)},
};
const size_t longestMark = sizeof pngEnd;

// An image cut short started as its format and does not yet end as it.
bool imageUnfinished(const char* path, const struct stat& info) {
    if (info.st_size == 0)
        return true;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[longestMark], tail[longestMark];
    ssize_t headRead = pread(fd, head, sizeof head, 0);
    ssize_t tailRead = pread(fd, tail, sizeof tail, std::max<off_t>(0, info.st_size - sizeof tail));
    close(fd);
    std::string first(head, headRead > 0 ? headRead : 0), last(tail, tailRead > 0 ? tailRead : 0);
    for (const ImageFormat& format : imageFormats)
        if (first.compare(0, format.start.size(), format.start) == 0)
            return last.size() < format.end.size() ||
                   last.compare(last.size() - format.end.size(), format.end.size(), format.end) !=
                       0;
    // What does not start as an image will not become one: it is plainly wrong.
    return false;
}

// Whether file i's save is to be applied now, reading a source's text once.
bool readyToApply(int i, FileState& file, double now) {
    const char* path = watchedPath(i);
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Gone again before it was read: what was loaded stays.
        file.pending = false;
        return false;
    }
    double quietFor = now - lastChangeMs(path, info);
    if (quietFor < quietMs)
        return false;
    if (!file.unfinished || !sameState(info, file.seen)) {
        file.seen = info;
        file.text.clear();
        if (isSource(i) && !readText(path, file.text)) {
            fprintf(stderr, "%s: error: cannot be read: %s\n", path, strerror(errno));
            file.pending = false;
            return false;
        }
        file.unfinished = isSource(i) ? sourceUnfinished(file.text) : imageUnfinished(path, info);
    }
    return !file.unfinished || quietFor >= settleMs;
}

// Rebuilds program k from the saved sources read, and the ones it had.
void rebuildProgram(int k, const std::string* vertex, const std::string* fragment) {
    Shader& shader = shaders[k];
    if (vertex)
        shader.loadVertexShaderFromString(*vertex);
    if (fragment)
        shader.loadFragmentShaderFromString(*fragment);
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
    setWindowTitle(title.c_str());
    shownTitle = title;
}

// Prints the located diagnostics of program k's last build and keeps its
// first error for the title while it does not build.
void reportProgram(int k) {
    // The messages on standard output come first, also in a terminal.
    fflush(stdout);
    Diagnostics located = locatedDiagnostics(k);
    fputs(located.lines.c_str(), stderr);
    programError[k] = programBuilt(k) ? "" : located.firstError;
}

// Applies what is ready of program k's two sources; false when nothing was.
bool applySources(int k, const std::vector<bool>& ready) {
    bool vertex = ready[2 * k], fragment = ready[2 * k + 1];
    if (!vertex && !fragment)
        return false;
    // Both sources saved together (a checkout) build the program once.
    for (int i = 2 * k; i <= 2 * k + 1; i++)
        if (ready[i])
            fprintf(stderr, "reloaded %s\n", watchedPath(i));
    rebuildProgram(k, vertex ? &files[2 * k].text : nullptr,
                   fragment ? &files[2 * k + 1].text : nullptr);
    files[2 * k].text.clear();
    files[2 * k + 1].text.clear();
    reportProgram(k);
    return true;
}

// Loads each material with a saved file again, once however many were saved:
// a saved height map derives its normal map again. A file that serves two
// materials is said once.
bool applyMaterials(const std::vector<bool>& ready) {
    const int first = sourceFiles + imageCount();
    std::vector<bool> saved(materialCount(), false);
    std::vector<std::string> said;
    for (int f = 0; f < materialFileCount(); f++) {
        if (!ready[first + f])
            continue;
        if (std::find(said.begin(), said.end(), materialFilePath(f)) == said.end()) {
            fprintf(stderr, "reloaded %s\n", materialFilePath(f));
            said.push_back(materialFilePath(f));
        }
        saved[materialOfFile(f)] = true;
    }
    for (int m = 0; m < materialCount(); m++)
        if (saved[m])
            reloadMaterial(m);
    return std::find(saved.begin(), saved.end(), true) != saved.end();
}

} // namespace

int watchedFileCount() {
    return sourceFiles + imageCount() + materialFileCount();
}

const char* watchedPath(int file) {
    if (isSource(file))
        return file % 2 == 0 ? vertexFiles[file / 2] : fragmentFiles[file / 2];
    if (file < sourceFiles + imageCount())
        return imagePath(file - sourceFiles);
    return materialFilePath(file - sourceFiles - imageCount());
}

bool startWatch() {
    inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd < 0) {
        fprintf(stderr, "rainwright: --watch: inotify: %s\n", strerror(errno));
        return false;
    }
    files.clear();
    for (int i = 0; i < watchedFileCount(); i++) {
        std::string path = watchedPath(i);
        FileState file{folderOf(dirName(path)), baseName(path), false, false, false, {}, ""};
        files.push_back(file);
    }
    for (Folder& folder : folders) {
        folder.parentWd = inotify_add_watch(inotifyFd, folder.parent.c_str(), parentMask);
        folder.wd = inotify_add_watch(inotifyFd, folder.path.c_str(), folderMask);
        // A folder that cannot be watched leaves the others watched, and is
        // watched for in its parent.
        if (folder.wd < 0) {
            fprintf(stderr, "rainwright: --watch: %s: %s\n", folder.path.c_str(), strerror(errno));
            folder.reportedGone = true;
        }
    }
    return true;
}

std::vector<bool> takeSavedFiles() {
    readEvents();
    double now = nowMs();
    std::vector<bool> ready(files.size(), false);
    for (size_t i = 0; i < files.size(); i++) {
        FileState& file = files[i];
        if (!file.pending || file.open || !readyToApply((int)i, file, now))
            continue;
        ready[i] = true;
        file.pending = false;
        file.unfinished = false;
    }
    return ready;
}

void applySavedFiles() {
    if (inotifyFd < 0)
        return;
    std::vector<bool> ready = takeSavedFiles();
    bool any = false;
    for (int k = 0; k < numberOfShaders; k++)
        any = applySources(k, ready) || any;
    for (int image = 0; image < imageCount(); image++) {
        if (!ready[sourceFiles + image])
            continue;
        any = true;
        fprintf(stderr, "reloaded %s\n", imagePath(image));
        reloadImage(image);
    }
    any = applyMaterials(ready) || any;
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
        programError[k] = programBuilt(k) ? "" : locatedDiagnostics(k).firstError;
    updateWindowTitle();
}
