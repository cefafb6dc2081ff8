// ffmpeg as a child process: found on the PATH, fed raw frames through a
// pipe on its standard input, writing its output through a descriptor it is
// handed, its messages kept aside for the last line of an error.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// The executable file of that name in a folder of the PATH; empty if none.
std::string findOnPath(const std::string& program);

class FFmpegRun {
  public:
    FFmpegRun() = default;
    // Closes its input and waits for it, if it still runs.
    ~FFmpegRun();

    // Starts program with arguments (after its own name), output open as its
    // descriptor 3, standard output on /dev/null. False, with failure()
    // saying why, when it could not be started.
    bool start(const std::string& program, const std::vector<std::string>& arguments, int output);
    // Writes bytes to its standard input; false once it has stopped reading.
    bool feed(const unsigned char* bytes, size_t count);
    // Ends its input and waits for it to end; false when it failed: it ended
    // otherwise than with status 0, or it printed an error (it is run with
    // -loglevel error).
    bool finish();
    // Why it failed: its last line of error, or how it ended.
    const std::string& failure() const { return failure_; }

    FFmpegRun(const FFmpegRun&) = delete;
    FFmpegRun& operator=(const FFmpegRun&) = delete;

  private:
    std::string lastErrorLine() const;

    pid_t pid_ = -1;
    int input_ = -1;    // the pipe's end we write
    int messages_ = -1; // an unnamed file that gets its standard error
    std::string failure_;
};
