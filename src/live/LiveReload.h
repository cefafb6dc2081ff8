// Live editing: what is saved of the files the program reads (InputFiles.h)
// is applied while it runs: a program rebuilt from its saved source, an image
// decoded into its texture, a material loaded again, each with a "reloaded
// FILE" line and the located diagnostics on standard error, and the first
// error of a program that does not build in the window title.
#pragma once

// Follows every file the program reads (FileWatch.h); called before any is
// read, so that a save during start-up is not lost. False, after a message,
// without inotify.
bool startWatch();

// One tick: follows the files added meanwhile and applies every save the
// watch gives. Does nothing without a watch.
void applySavedFiles();

// After every program was rebuilt (key r): their located diagnostics and the
// window title. Does nothing without a watch.
void reportRebuiltPrograms();

// After start-up: what did not load or build (reportResources), and the
// window title.
void reportStartUp();
