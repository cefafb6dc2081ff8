// Whether everything the program reads loaded: the images as textures and
// the shader programs as built programs. The workbench and the rain keep no
// record of their results, so this looks at the GL and builds each program
// again on its own.
#pragma once

#include <string>

struct ProgramStatus {
    bool vertexCompiled, fragmentCompiled, linked;
    std::string vertexLog, fragmentLog, linkLog;
};

// Builds program k (0 to 7, the files shaders/shader<k+1>.vert and .frag,
// read again) with shader objects of its own, which it deletes again. Without
// GLSL nothing compiles. The program links only when both stages compiled.
ProgramStatus checkProgram(int k);

// Whether the texture name holds an image: a texture with a level 0 of
// some width. Leaves the active unit's 2D binding as it was.
bool imageLoaded(int name);

// Images that did not load and programs that did not build, of the five
// images and eight programs.
int countFailures();
