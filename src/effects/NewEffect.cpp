/*
 * Copies a shipped effect's two sources to new files. Both are read into memory before either is
 * created, so an unreadable source leaves nothing behind, and a failure on the second file removes
 * the first. Failures end in refuse, whose false is the result.
 */
#include "effects/NewEffect.h"

#include "effects/Effects.h"
#include "platform/RegularFile.h"
#include "shader/Shader.h"
#include "shaderdev.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

bool refuse(const std::string& why) {
    std::fprintf(stderr, "rainwright: --new-effect: %s; nothing written\n", why.c_str());
    return false;
}

// Creates PATH with TEXT; an existing file is left alone. Empty, or why not.
std::string create(const std::string& path, const std::string& text) {
    // O_EXCL makes the test for an existing file and the creation one step, so a file that appears
    // meanwhile is not overwritten.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return errno == EEXIST ? "exists" : std::strerror(errno);
    size_t written = 0;
    while (written < text.size()) {
        // write may take only part of the text; the next round goes on from there.
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Taken first, as close and unlink can change errno.
            std::string why = std::strerror(errno);
            close(fd);
            unlink(path.c_str());
            return why;
        }
        written += (size_t)n;
    }
    if (close(fd) != 0) {
        unlink(path.c_str());
        return std::strerror(errno);
    }
    return "";
}

} // namespace

bool writeNewEffect(int effect, const SourceFile& base) {
    // Shipped effects only, from 1: effect 3 reads entry 2 of both tables.
    const char* from[2] = {vertexFiles[effect - 1], fragmentFiles[effect - 1]};
    const char* extensions[2] = {".vert", ".frag"};
    std::string texts[2];
    for (int s = 0; s < 2; s++) {
        std::string why;
        if (readRegularFile(from[s], largestShaderSource, texts[s], why) != FileRead::done)
            return refuse(std::string(from[s]) + " cannot be read: " + why);
    }
    for (int s = 0; s < 2; s++) {
        std::string why = create(base.path + extensions[s], texts[s]);
        if (why.empty())
            continue;
        // With s at 0 there is nothing to undo, and a .vert that already existed must stay.
        if (s == 1)
            unlink((base.path + extensions[0]).c_str());
        return refuse(base.shown + extensions[s] + ": " + why);
    }
    std::printf("wrote %s.vert and %s.frag from effect %s; add it with --effect %s\n",
                base.shown.c_str(), base.shown.c_str(), effectLabel(effect).c_str(),
                base.shown.c_str());
    return true;
}
