// GL info logs turned into the lines compilers print, so that editors and
// terminals can jump to the place: "shaders/shader3.frag:12:5: error: ...".
// Knows the logs of Mesa, NVIDIA, AMD, Intel, Apple, ANGLE, Adreno, Mali and
// PowerVR; docs/diagnostics.md lists their forms.
#pragma once

#include <string>
#include <vector>

// Located lines, "FILE[:LINE[:COLUMN]]: SEVERITY: MESSAGE", each ending in a
// line break; a log line of no known form follows "FILE: " whole. SEVERITY
// is as a compiler prints it: "error", "fatal error" or "warning".
struct Diagnostics {
    std::string lines;
    int errors = 0; // lines that say error or fatal error
    int warnings = 0;
    std::string firstError;      // without its line break; empty when no line says error
    std::vector<int> errorLines; // the file's line of each error, 0 where it names none

    // Appends the lines of another log and counts them.
    Diagnostics& operator+=(const Diagnostics& more);
};

// The log of a compile of FILE, whose text SOURCE was the GL's one source
// string. Mesa counts columns in its preprocessed text; with SOURCE they
// become the file's, counting a tab as one column. Blank lines are left out;
// a line that runs on from the one before (Mesa's lone ".") is joined to it.
Diagnostics locateCompileLog(const std::string& file, const std::string& source,
                             const std::string& log);

// The log of a link of the two stages. Where the log says which stage a line
// is about (NVIDIA's "Vertex info" and "Fragment info" sections), the line is
// placed in that stage's file; the others follow "VERTEX, FRAGMENT: ".
Diagnostics locateLinkLog(const std::string& vertexFile, const std::string& vertexSource,
                          const std::string& fragmentFile, const std::string& fragmentSource,
                          const std::string& log);
