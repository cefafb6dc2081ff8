// Runs the commands of -e and, with --console, those read from standard
// input, between frames on the program's one thread: the line reader, the
// order, and the waits. Standard input is polled, never waited on, so that
// no input, however long, broken or endless, holds up a frame.
#pragma once

#include "record/Recording.h"

#include <string>

struct Options;
struct Shell;

// Lines out of bytes as they come, a line at most longest characters: the
// rest of a longer line is dropped as it arrives, so that what is kept never
// grows past longest and the bytes of one feed.
class LineReader {
  public:
    explicit LineReader(size_t longest) : longest_(longest) {}

    void feed(const char* bytes, size_t count);
    // The end of input: an unfinished last line is a line too.
    void finish() { finished_ = true; }
    // Takes the next line, without its line end (LF or CR LF). A line that
    // ran past longest comes once, empty, with tooLong set, as soon as it
    // does; the rest of it is dropped.
    bool next(std::string& line, bool& tooLong);
    // Nothing is kept and the input has ended.
    bool done() const { return finished_ && start_ == kept_.size(); }

  private:
    size_t longest_;
    std::string kept_; // bytes fed and not yet taken, from start_
    size_t start_ = 0;
    bool dropping_ = false; // inside a line already reported too long
    bool finished_ = false;
};

// Sets the commands up after the shell's init and before the presets: the
// uniform settings' hook, where relative files are named from, the state
// line's --data. For the interactive run, -e and --console then run from
// the tick and the frame; with neither, those do nothing.
void startCommands(const Options& options, const Shell& shell, bool interactive);

// From the timer tick, and from each frame before its drawing: each runs
// what is due, the frame counts itself for `frames`. `screenshot` draws the
// frame it writes, as --screenshot does. Nothing without -e and --console.
void commandsTick();
void commandsFrame();

// A scripted run's -e commands, in order, before its screenshot or
// benchmark: `wait` runs the ticks of that time, `frames` draws frames with
// a tick after each, `quit` ends the sequence. False, after the error lines,
// when any failed.
bool runScriptedCommands();

// What a recording of the shell draws and steps: its still frame and its
// tick, and the state line of what it shows.
FrameSource recordedFrames(const Shell& shell);
