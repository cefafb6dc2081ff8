// Captures what a call writes to standard output. The capture reads the bytes
// that reached the file descriptor and does not flush the stream first, so a
// message that was left in the stdio buffer when printed is missing from it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

inline std::string printedBy(const std::function<void()>& call) {
    fflush(stdout);
    FILE* capture = tmpfile();
    int saved = dup(STDOUT_FILENO);
    dup2(fileno(capture), STDOUT_FILENO);

    call();

    struct stat info;
    fstat(fileno(capture), &info);
    std::string printed((size_t)info.st_size, '\0');
    if (pread(fileno(capture), &printed[0], printed.size(), 0) != (ssize_t)printed.size())
        printed = "(capture could not be read)";

    // Whatever is still buffered goes to the capture, not to the test log.
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    fclose(capture);
    return printed;
}
