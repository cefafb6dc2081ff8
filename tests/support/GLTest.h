// The GL test fixture: every GL test binary runs inside one GLUT window with a
// current GL context and GLEW initialised (under a virtual X server in CI).
#pragma once

#include <GL/glew.h>
#include <GL/glut.h>

// Size of the fixture window; small, since Mesa renders on the CPU.
const int testWindowSize = 64;

// Runs the tests of the binary inside the fixture window; its main calls it.
int runGLTests(int argc, char** argv);
