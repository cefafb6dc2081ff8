// Start-up as the command line asks: the watch, the wait for a scripted run's
// window, the shell's own set-up, the presets, and the scripted modes that
// replace the interactive run.
#pragma once

struct Options;
struct Shell;

// Everything between the open window and the first frame: starts the watch
// (before any file is read), waits for the window of a scripted run, runs the
// shell's init, reports what did not load under --watch, and applies the
// presets through the shell.
void startUp(const Options& options, const Shell& shell);

// Whether the run is to draw offscreen rather than open a window: one that
// asks for a scripted mode (or for -e commands that end in quit), with
// --headless or where no display answers. Asks the display only then.
bool runsOffscreen(const Options& options);

// Whether the run shows the window: the interactive run, and -e commands
// that end in quit where a window was opened. The other modes draw and exit.
bool runsInWindow(const Options& options);

// Runs the scripted mode after startUp and returns the exit status.
int runScripted(const Options& options, const Shell& shell);
