// Live editing: what is saved under shaders/ and images/ is applied while the
// program runs. inotify on the two folders, read without blocking from the
// timer tick on the program's one thread.
#pragma once

#include <vector>

// The files a watch follows: the vertex and fragment source of each program
// in turn, then the images, as the program opens them.
int watchedFileCount();
const char* watchedPath(int file);

// Starts watching the folders of the working directory; a message for a
// folder that cannot be watched. False, after a message, without inotify.
bool startWatch();

// Reads what inotify has queued, without blocking, and marks the files whose
// last save has been followed by a quiet moment: each save once, after its
// last write, however the editor wrote it. One flag a watched file.
std::vector<bool> takeSavedFiles();

// One tick: applies every saved file (a program rebuilt, an image uploaded
// into its texture), with a "reloaded FILE" line and the located diagnostics
// on standard error, and the window title. Does nothing without a watch.
void applySavedFiles();

// After every program was rebuilt (key r): their located diagnostics and the
// window title. Does nothing without a watch.
void reportRebuiltPrograms();

// After start-up: what did not load or build (reportResources), and the
// window title.
void reportStartUp();
