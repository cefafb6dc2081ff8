#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "something else";
}

// "4 MiB", or the bytes where the size is no whole number of MiB.
std::string sizeText(size_t bytes) {
    const size_t mebibyte = size_t(1) << 20;
    if (bytes % mebibyte == 0)
        return std::to_string(bytes / mebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

int openRegularFile(const char* path, std::string* why) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (why)
            *why = strerror(errno);
        return -1;
    }
    // Asked of what was opened, not of the path, which may change meanwhile.
    struct stat info;
    if (fstat(fd, &info) != 0)
        info.st_mode = 0;
    if (S_ISREG(info.st_mode))
        return fd;
    if (why)
        *why = notRegular(info.st_mode);
    close(fd);
    return -1;
}

std::string notRegular(mode_t mode) {
    return std::string("is ") + kindOf(mode) + ", not a regular file";
}

FileRead readRegularFile(const char* path, size_t largest, std::string& text, std::string& why) {
    int fd = openRegularFile(path, &why);
    if (fd < 0)
        return FileRead::notOpened;
    // One byte more than the limit tells a file that grew past it while read.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.append(buffer, (size_t)got);
        if (bytes.size() > largest) {
            close(fd);
            why = "holds more than " + sizeText(largest);
            return FileRead::tooLarge;
        }
    }
    close(fd);
    text.swap(bytes);
    return FileRead::done;
}
