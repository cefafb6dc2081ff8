// Live editing: what is saved under shaders/ and images/ is applied while the
// program runs. inotify on the two folders, read without blocking from the
// timer tick on the program's one thread.
#pragma once

// The files a watch follows: the sixteen shader sources, then the five images,
// as the program opens them.
const int watchedFiles = 21;
const char* watchedPath(int file);

// Starts watching the folders of the working directory; a message for a
// folder that cannot be watched. False, after a message, without inotify.
bool startWatch();

// Reads what inotify has queued, without blocking, and marks the files whose
// last save has been followed by a quiet moment: each save once, after its
// last write, however the editor wrote it. Returns how many it marked.
int takeSavedFiles(bool saved[watchedFiles]);

// One tick: applies every saved file (a program rebuilt, an image uploaded
// into its texture), with a "reloaded FILE" line and the located
// diagnostics on standard error, and the window title.
void applySavedFiles();

// Builds the located diagnostics of program k (0 to 7) from its files and
// keeps its first error for the window title; prints them on standard error.
// True when it builds.
bool reportProgram(int k);

// Every program as reportProgram, then the window title: "Tessaline", or
// "Tessaline - " and the first located error while a program's last build
// failed. True when all eight build.
bool reportAllPrograms();

// After start-up: every program as reportAllPrograms, and a line on standard
// error for each of the five images that did not load. True when everything
// loaded and built.
bool reportResources();
