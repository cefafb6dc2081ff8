// This machine's GLSL compiler, the oracle of the diagnostics' tests: the log
// of a compile, and a look through located lines.
#pragma once

#include <GL/glew.h>
#include <string>

// The info log of one stage compiled from source.
std::string compileLog(GLenum stage, const std::string& source);

// Whether one of the lines starts with start.
bool hasLineStarting(const std::string& lines, const std::string& start);
