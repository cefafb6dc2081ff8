// GL info logs turned into the lines compilers print, so that editors and
// terminals can jump to the file and line: "shaders/shader3.frag:12:5: error: ...".
// Knows the logs of Mesa, NVIDIA and the AMD, Intel and Apple drivers.
#pragma once

#include <string>

// The log of a compile of FILE, one located line per log line, each ending in
// a line break. Blank lines are left out; a line of no known format follows
// "FILE: " whole.
std::string locateCompileLog(const std::string& file, const std::string& log);

// The log of a failed link of the two files, each line after
// "VERTEX, FRAGMENT: error: ".
std::string locateLinkLog(const std::string& vertexFile, const std::string& fragmentFile,
                          const std::string& log);

// The first error line of located text without its line break; the first
// line if none says error; empty for empty text.
std::string firstError(const std::string& located);
