#include "platform/FileReplacement.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

static bool isSpecialFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// "shots/a.png" gives "shots/.a.png.XXXXXX", for mkstemp.
static std::string temporaryPattern(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t name = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, name) + "." + path.substr(name) + ".XXXXXX";
}

static void reportFailure(const char* what, const std::string& path, int error) {
    std::fprintf(stderr, "cannot %s %s: %s\n", what, path.c_str(), std::strerror(error));
}

FileReplacement::FileReplacement(const std::string& path) : path_(path), file_(nullptr) {
    // Past a file-size limit a write then fails with EFBIG, which is reported,
    // instead of the signal ending the program with the temporary file left.
    std::signal(SIGXFSZ, SIG_IGN);
    if (isSpecialFile(path)) {
        file_ = std::fopen(path.c_str(), "wb");
        if (!file_)
            reportFailure("create", path, errno);
        return;
    }
    std::string pattern = temporaryPattern(path);
    int fd = mkstemp(&pattern[0]);
    if (fd < 0) {
        reportFailure("create", path, errno);
        return;
    }
    // mkstemp makes the file private; the picture gets what a plain create gives.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    temporary_ = pattern;
    file_ = fdopen(fd, "wb");
    if (!file_) {
        reportFailure("create", path, errno);
        close(fd);
    }
}

FileReplacement::~FileReplacement() {
    if (file_)
        std::fclose(file_);
    if (!temporary_.empty())
        unlink(temporary_.c_str());
}

bool FileReplacement::commit() {
    if (!file_)
        return false;
    bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    int error = errno;
    if (std::fclose(file_) != 0 && written) {
        written = false;
        error = errno;
    }
    file_ = nullptr;
    if (!written) {
        reportFailure("write", path_, error);
        return false;
    }
    if (!temporary_.empty()) {
        if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
            reportFailure("write", path_, errno);
            return false;
        }
        temporary_.clear();
    }
    return true;
}
