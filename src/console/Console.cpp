#include "console/Console.h"

#include "accuracy/Accuracy.h"
#include "effects/Effects.h"
#include "live/ResourceCheck.h"
#include "materials/Material.h"
#include "options/CommandLine.h"
#include "options/Commands.h"
#include "options/StateLine.h"
#include "platform/Clock.h"
#include "platform/WindowSystem.h"
#include "record/PictureView.h"
#include "scripted/Screenshot.h"
#include "scripted/Shell.h"
#include "shader/Shader.h"
#include "text/NumberText.h"
#include "text/Readers.h"
#include "workbench/Verbs.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <poll.h>
#include <sys/stat.h>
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

const size_t longestLine = 4096; // characters, far more than any command needs
const size_t readSize = 4096;    // bytes of one read
// What the commands of one tick or one frame may cost before the frame is
// drawn: a flood of input is taken in turns, however cheap or dear each line.
const auto turnBudget = std::chrono::milliseconds(5);

const Shell* theShell = nullptr;
bool running = false; // the tick and the frame run commands

std::vector<std::string> execLines; // -e, in order
size_t nextExec = 0;

bool reading = false;  // --console, until standard input ends
bool terminal = false; // standard input and output are a terminal: a prompt
LineReader input(longestLine);
int inputLines = 0;
// Lines read while a wait or frames held the next ones back, in order.
struct ReadLine {
    std::string text;
    bool tooLong;
};
std::deque<ReadLine> readAhead;

// What holds the next command back.
Clock::time_point waitEnd; // wait
long framesDrawn = 0;
long framesEnd = 0; // frames

bool quitting = false; // a scripted run's quit

bool held() {
    return framesDrawn < framesEnd || Clock::now() < waitEnd;
}

// Replies go on standard output; a reader that went away (a pipe into head)
// loses the rest of them, and the window runs on.
void printLine(const std::string& line) {
    static bool closed = false;
    if (closed)
        return;
    std::printf("%s\n", line.c_str());
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return;
    closed = true;
    std::fprintf(stderr,
                 "console: standard output was closed (%s); the replies from now on are dropped\n",
                 std::strerror(errno));
}

void prompt() {
    if (terminal && reading) {
        std::printf("> ");
        std::fflush(stdout);
    }
}

void quit() {
    std::fflush(stdout);
    std::exit(0);
}

bool inputReady() {
    pollfd descriptor = {STDIN_FILENO, POLLIN, 0};
    return poll(&descriptor, 1, 0) > 0;
}

void inputEnded() {
    reading = false;
    struct stat info;
    bool fifo = fstat(STDIN_FILENO, &info) == 0 && S_ISFIFO(info.st_mode);
    std::fprintf(stderr, "console: standard input ended after %d lines; the window runs on%s\n",
                 inputLines,
                 fifo ? " (a FIFO ends when its last writer closes it: give it as <>FIFO to keep "
                        "reading)"
                      : "");
}

Clock::time_point turnEnd; // when the commands of this turn have cost their budget

// A line of standard input if one has come; never waits for one, nor reads
// past the turn's budget.
bool readLine(std::string& line, bool& tooLong) {
    while (Clock::now() < turnEnd) {
        if (input.next(line, tooLong))
            return true;
        if (input.done()) {
            inputEnded();
            return false;
        }
        if (!inputReady())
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
    return false;
}

// The next line of standard input, numbered for its messages.
bool nextInputLine(std::string& line, std::string& where) {
    bool tooLong = false;
    if (!readAhead.empty()) {
        line = readAhead.front().text;
        tooLong = readAhead.front().tooLong;
        readAhead.pop_front();
    } else if (!reading || !readLine(line, tooLong)) {
        return false;
    }
    where = "console: line " + std::to_string(++inputLines) + ": ";
    if (tooLong)
        std::fprintf(stderr, "%sa line longer than %zu characters is ignored\n", where.c_str(),
                     longestLine);
    return true;
}

// The next command due, from -e first, then from standard input; where
// names it for its messages.
bool nextLine(std::string& line, std::string& where, bool& typed) {
    typed = nextExec == execLines.size();
    if (!typed) {
        where = "exec: command " + std::to_string(nextExec + 1) + ": ";
        line = execLines[nextExec++];
        return true;
    }
    return nextInputLine(line, where);
}

std::string trimmed(const std::string& line) {
    size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos
               ? ""
               : line.substr(first, line.find_last_not_of(" \t") + 1 - first);
}

// A line of `cancel` read while a wait or frames holds the others back ends
// the hold at once; the lines before it keep their turn.
void readWhileHeld() {
    std::string line;
    bool tooLong = false;
    while (reading && readLine(line, tooLong)) {
        if (!tooLong && trimmed(line) == "cancel") {
            waitEnd = Clock::now();
            framesEnd = framesDrawn;
            std::fprintf(stderr, "console: line %d: cancel: the wait ended early\n",
                         inputLines + (int)readAhead.size() + 1);
            readAhead.push_back({"", false});
            return;
        }
        readAhead.push_back({line, tooLong});
    }
}

// The next frame drawn for the file, as --screenshot draws and writes it;
// its message, if it fails, is its own.
bool writeNextFrame(const std::string& file) {
    int width = 0, height = 0;
    windowSize(width, height);
    if (!writeScreenshot(file, width, height, theShell->drawFrame, viewTexts(stateLine())))
        return false;
    printLine("wrote " + file);
    return true;
}

// `record`, from the view as it stands, as --record records; its line says
// what was written, its messages what failed.
bool recordFrames(const Command& command) {
    int width = 0, height = 0;
    windowSize(width, height);
    Recording recording;
    recording.file = command.text;
    recording.frames = command.number;
    return record(recording, recordedFrames(*theShell), width, height, stdout);
}

// What a typed command changed, in one short line.
std::string confirmation(const Command& c) {
    auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
    auto numbers = [](const float* v, int n) {
        std::string text;
        for (int i = 0; i < n; i++)
            text += (i ? "," : "") + numberText(v[i]);
        return text;
    };
    switch (c.verb) {
    case Verb::shader:
        return "shader " + effectLabel(selectedEffect());
    case Verb::set:
        return materialCount() > 0 ? "" : "set " + std::to_string(selectedSet());
    case Verb::method:
        return "method " + std::to_string(drawMethod()) + " " + drawMethodNames[drawMethod() - 1];
    case Verb::light:
        return "light " + numbers(lightPosition(), 3);
    case Verb::orbit:
        return "orbit " + onOff(orbiting());
    case Verb::animate:
        return "animate " + onOff(animating());
    case Verb::rotate:
        return "rotate " + numbers(c.values, 4);
    case Verb::view:
        return std::string("view ") + c.axis;
    case Verb::fov:
        return "fov " + numberText(fieldOfView());
    case Verb::reload: {
        int built = 0;
        for (int effect = 1; effect <= effectCount(); effect++)
            built += programBuilt(effect - 1) ? 1 : 0;
        return "reload: " + std::to_string(built) + " of " + std::to_string(effectCount()) +
               " programs built";
    }
    case Verb::depth:
        return "depth " + numberText(depth());
    case Verb::bias:
        return "bias " + numberText(bias());
    case Verb::uniform:
        return "uniform " + c.text + (c.uniform.count ? " " + c.uniform.text : " cleared");
    case Verb::overlay:
        return "overlay " + onOff(overlayOn());
    case Verb::panel:
        return "panel " + onOff(panelOn());
    case Verb::compare:
        if (comparingReference())
            return "compare " + std::to_string(leftEffect()) + ",reference";
        return comparing() ? "compare " + std::to_string(leftEffect()) + "," +
                                 std::to_string(selectedEffect())
                           : "compare off";
    case Verb::divider:
        return "divider " + numberText((float)dividerShare());
    default:
        return "";
    }
}

void printHelp(const std::string& word) {
    if (!word.empty()) {
        printLine(helpOf(word));
        return;
    }
    for (const CommandHelp& help : commandHelp())
        printLine(std::string(help.usage) + ": " + help.does);
}

// Runs a command that changes or shows the view; the runners do wait,
// frames, screenshot and quit themselves. Returns why it could not be done,
// or empty.
std::string runCommand(const Command& command) {
    switch (command.verb) {
    case Verb::help:
        printHelp(command.text);
        break;
    case Verb::shader:
        selectEffect(command.number);
        break;
    case Verb::set:
        if (command.number == 0)
            stepSet();
        else
            selectSet(command.number);
        break;
    case Verb::method:
        setDrawMethod(command.number);
        break;
    case Verb::light:
        placeLight(command.values);
        break;
    case Verb::orbit:
        setOrbit(command.on);
        break;
    case Verb::animate:
        setAnimation(command.on);
        break;
    case Verb::rotate:
        setRotation(command.values);
        break;
    case Verb::view:
        snapView(command.axis);
        break;
    case Verb::fov:
        setFieldOfView(command.values[0]);
        break;
    case Verb::reload:
        reload();
        break;
    case Verb::depth:
        setDepth(command.values[0]);
        break;
    case Verb::bias:
        setBias(command.values[0]);
        break;
    case Verb::uniform: {
        std::string error = setUniform(command.text, command.uniform);
        return error.empty() ? error : "uniform: " + error;
    }
    case Verb::uniforms:
        printLine(describeUniforms());
        break;
    case Verb::overlay:
        setOverlay(command.on);
        break;
    case Verb::panel:
        setPanel(command.on);
        break;
    case Verb::compare:
        if (command.on && command.reference)
            compareWithReference((int)command.values[0]);
        else if (command.on)
            compareEffects((int)command.values[0], (int)command.values[1]);
        else
            endComparison();
        break;
    case Verb::divider:
        if (!comparing())
            return "divider: no comparison is on";
        setDivider(command.values[0]);
        break;
    case Verb::state:
        printLine(stateLine());
        break;
    case Verb::accuracy: {
        int effect = command.number != 0 ? command.number : selectedEffect();
        if (!printViewError(effect))
            return "accuracy: effect " + std::to_string(effect) + " could not be measured";
        break;
    }
    case Verb::screenshot:
    case Verb::record:
    case Verb::cancel:
        // A hold is ended as the line is read; run in its turn, there is none.
        return "cancel: no wait or frames holds the commands back";
    case Verb::wait:
    case Verb::frames:
    case Verb::quit:
        break; // the runners'
    }
    return "";
}

// In the window: a command that holds the next ones back starts its hold.
std::string startCommand(const Command& command, bool typed) {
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
    case Verb::record:
        recordFrames(command);
        return "";
    case Verb::quit:
        quit();
        return "";
    default: {
        std::string error = runCommand(command);
        std::string confirmed = typed && error.empty() ? confirmation(command) : "";
        if (!confirmed.empty())
            printLine(confirmed);
        return error;
    }
    }
}

// What is due, until a command holds the next ones back or the turn's
// budget is spent.
void runDue() {
    turnEnd = Clock::now() + turnBudget;
    std::string line, where;
    bool typed = false, ran = false;
    while (!held() && Clock::now() < turnEnd && nextLine(line, where, typed)) {
        ran = ran || typed;
        if (trimmed(line).empty())
            continue;
        Command command;
        std::string error = parseCommand(line, command);
        if (error.empty())
            error = startCommand(command, typed);
        if (!error.empty())
            std::fprintf(stderr, "%s%s\n", where.c_str(), error.c_str());
    }
    if (held())
        readWhileHeld();
    if (ran && !held())
        prompt();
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
bool runScriptCommand(const Command& command, const std::string& where) {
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
    case Verb::record:
        if (!recordFrames(command))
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
    if (reading) {
        // A reader of the replies that goes away must not end the window.
        std::signal(SIGPIPE, SIG_IGN);
        // The replies alone on standard output: a failed rebuild's log goes
        // with the other errors.
        Shader::logsOnStandardError = true;
        terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
        if (running && execLines.empty())
            prompt();
    }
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
        ran = error.empty() && runScriptCommand(command, where) && ran;
    }
    return ran;
}

FrameSource recordedFrames(const Shell& shell) {
    return {shell.drawStillFrame, shell.tick, shell.tickLength, stateLine};
}
