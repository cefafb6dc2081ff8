/*
 * Runs ffmpeg as a child process that reads from a pipe, writes to a descriptor of the caller's
 * and leaves its messages in a temporary file. The order is start, feed as often as needed, then
 * finish, which closes the pipe, waits and judges the run; the destructor finishes a run still
 * going. A pid_ or input_ of -1 means there is nothing to wait for or to close.
 */
#include "record/FFmpeg.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The tail of its messages that the last line is looked for in.
const off_t messagesTail = 65536;
// What ffmpeg says last whatever went wrong: the line before it says what.
const char* const closingWords = "Conversion failed!";

// Folders usually carry the execute bit as well, so access alone would accept them.
bool isExecutableFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

} // namespace

// An empty entry in PATH means the current folder: "/usr/bin::/bin" tries /usr/bin, then ".", then
// /bin. An unset PATH is one empty entry.
std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    for (;;) {
        size_t end = folders.find(':', start);
        std::string folder = folders.substr(start, end == std::string::npos ? end : end - start);
        std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (isExecutableFile(candidate))
            return candidate;
        if (end == std::string::npos)
            return "";
        start = end + 1;
    }
}

FFmpegRun::~FFmpegRun() {
    if (pid_ > 0)
        finish();
    if (messages_ >= 0)
        close(messages_);
}

bool FFmpegRun::start(const std::string& program, const std::vector<std::string>& arguments,
                      int output) {
    // A write to an ffmpeg that has ended then fails with EPIPE instead of
    // ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    // A file, not a second pipe: nobody reads the messages until ffmpeg ends, and a full pipe
    // would block it.
    FILE* messages = std::tmpfile();
    int ends[2];
    if (!messages || pipe2(ends, O_CLOEXEC) != 0) {
        failure_ = std::string("cannot start ffmpeg: ") + std::strerror(errno);
        if (messages)
            std::fclose(messages);
        return false;
    }
    // The duplicate keeps the unnamed file alive after fclose, and is closed on exec.
    messages_ = fcntl(fileno(messages), F_DUPFD_CLOEXEC, 0);
    std::fclose(messages);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves close-on-exec off on the copies, so 0, 2 and 3 reach ffmpeg while the pipe's own
    // ends do not. The caller's output becomes descriptor 3 there and stays open here.
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, messages_, 2);
    posix_spawn_file_actions_adddup2(&actions, output, 3);
    // Nothing else of the program's (its display's connection) goes along.
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);

    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With a read end still open here, writing to an ended ffmpeg would fill the pipe and block
    // instead of failing.
    close(ends[0]);
    if (error != 0) {
        pid_ = -1;
        close(ends[1]);
        failure_ = "cannot start " + program + ": " + std::strerror(error);
        return false;
    }
    input_ = ends[1];
    return true;
}

bool FFmpegRun::feed(const unsigned char* bytes, size_t count) {
    // A pipe may take only part of the bytes, so the rest is offered again.
    while (count > 0) {
        ssize_t done = write(input_, bytes, count);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        count -= (size_t)done;
    }
    return true;
}

bool FFmpegRun::finish() {
    // Closing the pipe is ffmpeg's end of input. It must come before the wait, or each process
    // would wait for the other.
    if (input_ >= 0)
        close(input_);
    input_ = -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // It says only its errors, and ends with status 0 after some of them
    // (a trailer it could not write): anything it said is a failure.
    failure_ = lastErrorLine();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && failure_.empty())
        return true;
    // ffmpeg's own words, when there are any, are preferred to the bare status.
    if (failure_.empty())
        failure_ = WIFSIGNALED(status)
                       ? "ffmpeg was ended by signal " + std::to_string(WTERMSIG(status))
                       : "ffmpeg ended with status " + std::to_string(WEXITSTATUS(status));
    return false;
}

std::string FFmpegRun::lastErrorLine() const {
    // The offset is shared with ffmpeg's standard error, so this is called only once it has ended.
    off_t size = lseek(messages_, 0, SEEK_END);
    // Of 70000 bytes, reading starts at 4464.
    off_t from = size > messagesTail ? size - messagesTail : 0;
    std::string text((size_t)(size - from), '\0');
    ssize_t got = pread(messages_, &text[0], text.size(), from);
    text.resize(got > 0 ? (size_t)got : 0);
    std::string last;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        // "No space left on device" followed by "Conversion failed!" gives the former; the closing
        // words alone give an empty string.
        if (!line.empty() && line != closingWords)
            last = line;
    }
    return last;
}
