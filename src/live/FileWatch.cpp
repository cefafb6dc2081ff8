#include "live/FileWatch.h"

#include "materials/MaterialImage.h"

#include "platform/RegularFile.h"
#include "shader/Shader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A save is given once nothing has changed its file for this long: editors
// write a file in several steps (rename, create, write, close, chmod), and a
// burst of saves gives one reload. Short enough to feel immediate. The file's
// own times tell how long it has been quiet, so a slow frame does not hold a
// save back for a further tick.
const double quietMs = 50.0;
// A file that is unfinished (empty, or cut short) may be the middle of a save
// made in several opens; it is given as it is only once it has stood this
// long. So is everything read again after the queue overflowed, once no
// overflow has come for this long: a flood of changes is one.
const double settleMs = 1000.0;

const uint32_t folderMask = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM |
                            IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// In the folder that holds a watched folder: the folder coming back.
const uint32_t parentMask = IN_CREATE | IN_MOVED_TO;

// A folder of followed files, followed by its path: when it goes, its parent
// is watched for it to come back.
struct Folder {
    std::string path;
    std::string name;   // the last part of the path
    std::string parent; // the folder that holds it
    int wd;             // -1 while the folder is not there
    int parentWd;
    bool reportedGone;
};

// A followed file, and what its save has come to since it was last given.
struct FileState {
    std::string path;
    Holds holds;
    int folder;
    std::string name;
    bool open;    // written to and not yet closed
    bool pending; // changed; given once quiet
    // The unfinished state last read, kept so that it is read once: its
    // identity, and for a source its text.
    bool unfinished;
    struct stat seen;
    std::string text;
};

int inotifyFd = -1;
std::vector<Folder> folders;
std::vector<FileState> files;
// The last overflow of the queue, while every file waits to be read again;
// negative when none does.
double overflowAt = -1.0;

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
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string baseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

void markPending(FileState& file) {
    file.open = false;
    file.pending = true;
    file.unfinished = false;
}

// Watches the folder again; every file in it may have changed meanwhile.
void addFolderWatch(Folder& folder, bool saysWhenBack) {
    int wd = inotify_add_watch(inotifyFd, folder.path.c_str(), folderMask | IN_MASK_ADD);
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

// The first watch of a folder: one that cannot be watched leaves the others
// watched, and is watched for in its parent.
void watchFolder(Folder& folder) {
    folder.parentWd = inotify_add_watch(inotifyFd, folder.parent.c_str(), parentMask | IN_MASK_ADD);
    folder.wd = inotify_add_watch(inotifyFd, folder.path.c_str(), folderMask | IN_MASK_ADD);
    if (folder.wd < 0) {
        fprintf(stderr, "rainwright: --watch: %s: %s\n", folder.path.c_str(), strerror(errno));
        folder.reportedGone = true;
    }
}

int folderOf(const std::string& path) {
    for (size_t f = 0; f < folders.size(); f++)
        if (folders[f].path == path)
            return (int)f;
    folders.push_back({path, baseName(path), dirName(path), -1, -1, false});
    if (inotifyFd >= 0)
        watchFolder(folders.back());
    return (int)folders.size() - 1;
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

// Folders count too: one in a file's place is said when it is looked at.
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

// The events of some changes were lost: every file is read again once the
// flood is over, however many overflows it brings.
void queueOverflowed() {
    if (overflowAt < 0.0)
        fprintf(stderr, "rainwright: --watch: more changes than inotify could queue; reading "
                        "every watched file again\n");
    overflowAt = nowMs();
}

void handleEvent(const inotify_event& event) {
    if (event.mask & IN_Q_OVERFLOW) {
        queueOverflowed();
        return;
    }
    for (size_t f = 0; f < folders.size(); f++) {
        Folder& folder = folders[f];
        if (event.wd == folder.wd) {
            if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF))
                folderGone(folder);
            else if (event.len > 0)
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

// Once the flood that overflowed the queue is over, every file is read again.
void readAllAfterOverflow(double now) {
    if (overflowAt < 0.0 || now - overflowAt < settleMs)
        return;
    overflowAt = -1.0;
    for (Folder& folder : folders)
        addFolderWatch(folder, true);
}

// A file in a followed place that is not read: what was read before stays.
void notRead(FileState& file, const std::string& why) {
    fprintf(stderr, "%s: error: not read: %s; what was read from it before stays\n",
            file.path.c_str(), why.c_str());
    file.pending = false;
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
    int fd = openRegularFile(path);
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

// Reads a source's text, or looks at an image, and notes whether it is
// plainly unfinished; false, after a line, when it cannot be read.
bool readContent(FileState& file, const struct stat& info) {
    file.seen = info;
    file.text.clear();
    if (file.holds == Holds::source) {
        std::string why;
        if (readRegularFile(file.path.c_str(), largestShaderSource, file.text, why) !=
            FileRead::done) {
            notRead(file, why);
            return false;
        }
    }
    file.unfinished = info.st_size == 0 ||
                      (file.holds == Holds::image && imageUnfinished(file.path.c_str(), info));
    return true;
}

// Whether the file's save is to be given now, reading a source's text once;
// settled is set when it has stood for the settle time.
bool readyToApply(FileState& file, double now, bool& settled) {
    const char* path = file.path.c_str();
    struct stat info;
    if (stat(path, &info) != 0) {
        // Gone again before it was read: what was loaded stays. A link that
        // leads nowhere readable is said.
        if (errno == ENOENT)
            file.pending = false;
        else
            notRead(file, strerror(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        notRead(file, notRegular(info.st_mode));
        return false;
    }
    double quietFor = now - lastChangeMs(path, info);
    if (quietFor < quietMs)
        return false;
    if ((!file.unfinished || !sameState(info, file.seen)) && !readContent(file, info))
        return false;
    settled = quietFor >= settleMs;
    return !file.unfinished || settled;
}

} // namespace

bool startFileWatch() {
    inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd < 0) {
        fprintf(stderr, "rainwright: --watch: inotify: %s\n", strerror(errno));
        return false;
    }
    for (Folder& folder : folders)
        watchFolder(folder);
    return true;
}

int followFile(const std::string& path, Holds holds) {
    for (size_t i = 0; i < files.size(); i++)
        if (files[i].path == path)
            return (int)i;
    files.push_back(
        {path, holds, folderOf(dirName(path)), baseName(path), false, false, false, {}, ""});
    return (int)files.size() - 1;
}

const std::string& followedPath(int file) {
    return files[file].path;
}

std::vector<SavedFile> takeSavedFiles() {
    std::vector<SavedFile> saved;
    if (inotifyFd < 0)
        return saved;
    readEvents();
    double now = nowMs();
    readAllAfterOverflow(now);
    for (size_t i = 0; i < files.size(); i++) {
        FileState& file = files[i];
        bool settled = false;
        if (!file.pending || file.open || !readyToApply(file, now, settled))
            continue;
        saved.push_back({(int)i, std::move(file.text), settled});
        file.text.clear();
        file.pending = false;
        file.unfinished = false;
    }
    return saved;
}

void holdUnfinished(const SavedFile& saved) {
    FileState& file = files[saved.file];
    file.pending = true;
    file.unfinished = true;
    file.text = saved.text;
}
