#include "platform/FileReplacement.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The named temporaries being written, which the ending signals remove. A
// handler may not allocate, so the names are kept in fixed storage.
const int mostPending = 8;
char pendingNames[mostPending][PATH_MAX];
volatile sig_atomic_t pendingUsed[mostPending];
const int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};
bool handlersInstalled = false;

extern "C" void removePendingAndEnd(int signal) {
    for (int i = 0; i < mostPending; i++)
        if (pendingUsed[i])
            unlink(pendingNames[i]);
    // Ends the program as the signal would have.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// Takes over only the signals that would end the program as they stand: one
// that is ignored (nohup's HUP) or handled by someone else is left so.
void installHandlers() {
    if (handlersInstalled)
        return;
    handlersInstalled = true;
    for (int signal : endingSignals) {
        struct sigaction old;
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction taken = {};
        taken.sa_handler = removePendingAndEnd;
        sigemptyset(&taken.sa_mask);
        sigaction(signal, &taken, nullptr);
    }
}

// The name's place among the pending ones, or -1 when they are all taken (the
// file is then only removed by the destructor).
int addPending(const std::string& name) {
    installHandlers();
    for (int i = 0; i < mostPending; i++) {
        if (pendingUsed[i] || name.size() >= PATH_MAX)
            continue;
        std::memcpy(pendingNames[i], name.c_str(), name.size() + 1);
        // The name is whole before a handler can see the slot in use.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        pendingUsed[i] = 1;
        return i;
    }
    return -1;
}

void dropPending(int& slot) {
    if (slot >= 0)
        pendingUsed[slot] = 0;
    slot = -1;
}

bool isSpecialFile(const std::string& path, bool& fifo) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return false;
    fifo = S_ISFIFO(info.st_mode);
    return true;
}

std::string folderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// "shots/a.png" gives "shots/.a.png.XXXXXX", for mkstemp.
std::string temporaryPattern(const std::string& path) {
    std::filesystem::path file(path);
    return (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
}

// The pattern's Xs made letters that no earlier try used.
std::string temporaryName(const std::string& path, unsigned& state) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = temporaryPattern(path);
    for (size_t i = name.size() - 6; i < name.size(); i++) {
        state = state * 1103515245u + 12345u;
        name[i] = letters[(state >> 16) % (sizeof letters - 1)];
    }
    return name;
}

std::string descriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

void reportFailure(const char* what, const std::string& path, int error) {
    std::fprintf(stderr, "cannot %s %s: %s\n", what, path.c_str(), std::strerror(error));
}

// A FIFO is opened without waiting for a reader, then written as any file.
FILE* openFifo(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENXIO)
            std::fprintf(stderr, "cannot write %s: no process is reading the FIFO\n", path.c_str());
        else
            reportFailure("create", path, errno);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        reportFailure("create", path, errno);
        close(fd);
    }
    return file;
}

} // namespace

FileReplacement::FileReplacement(const std::string& path) : path_(path) {
    // Past a file-size limit a write then fails with EFBIG, and on a pipe whose
    // reader left with EPIPE, which are reported, instead of the signal ending
    // the program part way.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    bool fifo = false;
    if (isSpecialFile(path, fifo)) {
        file_ = fifo ? openFifo(path) : std::fopen(path.c_str(), "wb");
        if (!file_ && !fifo)
            reportFailure("create", path, errno);
        return;
    }
    if (!openUnnamed())
        openNamed();
}

bool FileReplacement::openUnnamed() {
    // The mode is what a plain create gives: 0666 less the umask.
    int fd = open(folderOf(path_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // It is linked in through /proc: without that, a named temporary serves.
    if (access(descriptorPath(fd).c_str(), F_OK) != 0) {
        close(fd);
        return false;
    }
    file_ = fdopen(fd, "wb");
    if (!file_) {
        close(fd);
        return false;
    }
    unnamed_ = true;
    return true;
}

bool FileReplacement::openNamed() {
    std::string pattern = temporaryPattern(path_);
    int fd = mkstemp(&pattern[0]);
    if (fd < 0) {
        reportFailure("create", path_, errno);
        return false;
    }
    temporary_ = pattern;
    pending_ = addPending(temporary_);
    // mkstemp makes the file private; the picture gets what a plain create gives.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        reportFailure("create", path_, errno);
        close(fd);
        return false;
    }
    return true;
}

FileReplacement::~FileReplacement() {
    if (file_)
        std::fclose(file_);
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    dropPending(pending_);
}

int FileReplacement::descriptor() const {
    return file_ ? fileno(file_) : -1;
}

// The unnamed file gets a name of its own beside the destination, which the
// rename then moves over it: linkat will not replace a file.
bool FileReplacement::linkUnnamed() {
    unsigned state =
        (unsigned)getpid() ^ (unsigned)std::chrono::steady_clock::now().time_since_epoch().count();
    const int tries = 100;
    for (int i = 0; i < tries; i++) {
        std::string name = temporaryName(path_, state);
        if (linkat(AT_FDCWD, descriptorPath(fileno(file_)).c_str(), AT_FDCWD, name.c_str(),
                   AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = name;
            pending_ = addPending(temporary_);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    reportFailure("write", path_, errno);
    return false;
}

bool FileReplacement::commit() {
    if (!file_)
        return false;
    bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    int error = errno;
    // linkUnnamed says itself why it failed.
    bool linked = written && (!unnamed_ || linkUnnamed());
    if (std::fclose(file_) != 0 && written) {
        written = false;
        error = errno;
    }
    file_ = nullptr;
    if (!written) {
        reportFailure("write", path_, error);
        return false;
    }
    if (!linked)
        return false;
    if (!temporary_.empty()) {
        if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
            reportFailure("write", path_, errno);
            return false;
        }
        temporary_.clear();
        dropPending(pending_);
    }
    return true;
}
