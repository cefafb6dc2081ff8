// Whether everything the program reads loaded: the images as textures, the
// shader programs by their last build's record. The one judge of a run, which
// each mode words its own way.
#pragma once

#include "live/Diagnostics.h"
#include "live/InputFiles.h"

#include <string>

class ParticleSystem;

// The rain whose texture counts among the images.
void setRainSystem(const ParticleSystem& system);

// For an image of the input files: the texture name it was registered as.
int imageTexture(const InputFile& image);
// Where the workbench keeps that name; null for the rain's, which keeps its own.
int* workbenchTexture(const InputFile& image);

// A texture with a level 0 of some width. Leaves the active unit's 2D binding
// as it was.
bool imageLoaded(const InputFile& image);
// Program k (0 to numberOfShaders - 1) linked in its last build.
bool programBuilt(int k);

// Images that did not load, programs that did not build and materials left out.
int countFailures();
// For the scripted modes: one line on standard error that counts the
// failures, if there are any.
void reportFailureCount(int failures);

// The errors and warnings of program k's last build, as compilers print them
// (Diagnostics.h); no lines when it built without a word. Made once a build,
// however often it is asked for.
const Diagnostics& locatedDiagnostics(int k);
// The first error of the first program that does not build; empty while
// every one builds.
std::string firstBuildError();

// The located diagnostics of every program, then a line for each image that
// did not load, on standard error. True when everything loaded and built.
bool reportResources();

// For --check and --watch, before the GL is opened: the drivers' shader
// caches off, where the user has not set them, so that every build compiles
// and logs its warnings, on every run alike. A cached build logs nothing.
void turnOffShaderCaches();
