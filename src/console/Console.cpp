#include "console/Console.h"

#include "app/Shell.h"
#include "console/Commands.h"
#include "console/StateLine.h"
#include "options/CommandLine.h"
#include "platform/WindowSystem.h"
#include "scripted/Screenshot.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

void LineReader::feed(const char* bytes, size_t count) {
    if (dropping_) {
        const char* end = static_cast<const char*>(std::memchr(bytes, '\n', count));
        if (!end)
            return;
        dropping_ = false;
        count -= (size_t)(end + 1 - bytes);
        bytes = end + 1;
    }
    kept_.erase(0, start_);
    start_ = 0;
    kept_.append(bytes, count);
}

bool LineReader::next(std::string& line, bool& tooLong) {
    size_t end = kept_.find('\n', start_);
    size_t length = (end == std::string::npos ? kept_.size() : end) - start_;
    tooLong = length > longest_;
    if (end == std::string::npos) {
        if (tooLong) {
            // Said now, not when the line ends, which it may never do.
            dropping_ = true;
            kept_.clear();
            start_ = 0;
            line.clear();
            return true;
        }
        if (!finished_ || length == 0)
            return false;
        line = kept_.substr(start_);
        start_ = kept_.size();
    } else {
        line = tooLong ? std::string() : kept_.substr(start_, length);
        start_ = end + 1;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

namespace {

typedef std::chrono::steady_clock Clock;

const size_t longestLine = 4096; // characters, far more than any command needs
const size_t readSize = 4096;    // bytes of one read
// Reads in one tick or frame at most: a flood of input is taken in turns.
const int readsPerTurn = 16;

const Shell* theShell = nullptr;
bool running = false; // the tick and the frame run commands

std::vector<std::string> execLines; // -e, in order
size_t nextExec = 0;

bool reading = false; // --console, until standard input ends
LineReader input(longestLine);
int inputLines = 0;

// What holds the next command back.
Clock::time_point waitEnd; // wait
long framesDrawn = 0;
long framesEnd = 0;         // frames
std::string screenshotFile; // screenshot, written by the next frame

bool held() {
    return !screenshotFile.empty() || framesDrawn < framesEnd || Clock::now() < waitEnd;
}

void printLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool quitting = false; // a scripted run's quit

void quit() {
    std::fflush(stdout);
    std::exit(0);
}

bool inputReady() {
    pollfd descriptor = {STDIN_FILENO, POLLIN, 0};
    return poll(&descriptor, 1, 0) > 0;
}

// A line of standard input if one has come; never waits for one.
bool readLine(std::string& line, bool& tooLong) {
    for (int reads = 0;; reads++) {
        if (input.next(line, tooLong))
            return true;
        if (input.done()) {
            reading = false;
            return false;
        }
        if (reads == readsPerTurn || !inputReady())
            return false;
        char bytes[readSize];
        ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count > 0) {
            input.feed(bytes, (size_t)count);
        } else if (count == 0) {
            input.finish();
        } else if (errno != EINTR && errno != EAGAIN) {
            std::fprintf(stderr, "console: standard input: %s\n", std::strerror(errno));
            input.finish();
        }
    }
}

// The next command due, from -e first, then from standard input; where
// names it for its messages.
bool nextLine(std::string& line, std::string& where) {
    if (nextExec < execLines.size()) {
        where = "exec: command " + std::to_string(nextExec + 1) + ": ";
        line = execLines[nextExec++];
        return true;
    }
    bool tooLong = false;
    if (!reading || !readLine(line, tooLong))
        return false;
    where = "console: line " + std::to_string(++inputLines) + ": ";
    if (tooLong)
        std::fprintf(stderr, "%sa line longer than %zu characters is ignored\n", where.c_str(),
                     longestLine);
    return true;
}

bool blank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// The next frame drawn for the file, as --screenshot draws and writes it;
// its message, if it fails, is its own.
bool writeNextFrame(const std::string& file) {
    int width = 0, height = 0;
    windowSize(width, height);
    if (!writeScreenshot(file, width, height, theShell->drawFrame, stateLine()))
        return false;
    printLine("wrote " + file);
    return true;
}

// In the window: a command that holds the next ones back starts its hold.
std::string startCommand(const Command& command) {
    switch (command.verb) {
    case Verb::wait:
        waitEnd = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(command.seconds));
        return "";
    case Verb::frames:
        framesEnd = framesDrawn + command.number;
        return "";
    case Verb::screenshot:
        writeNextFrame(command.text);
        return "";
    case Verb::quit:
        quit();
        return "";
    default:
        return runCommand(command);
    }
}

void runDue() {
    std::string line, where;
    while (!held() && nextLine(line, where)) {
        if (blank(line))
            continue;
        Command command;
        std::string error = parseCommand(line, command);
        if (error.empty())
            error = startCommand(command);
        if (!error.empty())
            std::fprintf(stderr, "%s%s\n", where.c_str(), error.c_str());
    }
}

// The ticks of that many seconds at the timer's pace, however long each
// takes: the same number on every run.
void runTicksFor(double seconds) {
    long ticks = std::lround(seconds * 1000.0 / theShell->tickLength);
    const auto tick = std::chrono::duration<double, std::milli>(theShell->tickLength);
    Clock::time_point start = Clock::now();
    for (long k = 1; k <= ticks; k++) {
        std::this_thread::sleep_until(start +
                                      std::chrono::duration_cast<Clock::duration>(tick * k));
        theShell->tick();
    }
}

// A scripted run's command; false when it failed (its message said why).
bool runScripted(const Command& command, const std::string& where) {
    std::string error;
    switch (command.verb) {
    case Verb::wait:
        runTicksFor(command.seconds);
        break;
    case Verb::frames:
        for (int i = 0; i < command.number; i++) {
            theShell->display();
            theShell->tick();
        }
        break;
    case Verb::screenshot:
        if (!writeNextFrame(command.text))
            return false;
        break;
    case Verb::quit:
        quitting = true;
        break;
    default:
        error = runCommand(command);
    }
    if (!error.empty())
        std::fprintf(stderr, "%s%s\n", where.c_str(), error.c_str());
    return error.empty();
}

} // namespace

void startCommands(const Options& options, const Shell& shell, bool interactive) {
    theShell = &shell;
    keepUniformSettings();
    nameFilesFrom(options.startFolder);
    std::error_code error;
    if (!options.data.empty())
        setStateDataFolder(std::filesystem::current_path(error).string());
    execLines = options.exec;
    reading = options.console;
    running = interactive && (reading || !execLines.empty());
}

void commandsTick() {
    if (running)
        runDue();
}

void commandsFrame() {
    if (!running)
        return;
    runDue();
    framesDrawn++;
}

bool runScriptedCommands() {
    bool ran = true;
    for (size_t i = 0; i < execLines.size() && !quitting; i++) {
        std::string where = "exec: command " + std::to_string(i + 1) + ": ";
        Command command;
        std::string error = parseCommand(execLines[i], command);
        if (!error.empty())
            std::fprintf(stderr, "%s%s\n", where.c_str(), error.c_str());
        ran = error.empty() && runScripted(command, where) && ran;
    }
    return ran;
}

bool quitRequested() {
    return quitting;
}
