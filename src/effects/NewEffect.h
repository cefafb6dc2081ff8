// A new effect's files written from a shipped one's (--new-effect), so that
// the user starts from working code and adds it with --effect.
#pragma once

#include "effects/Includes.h"

// Writes BASE.vert and BASE.frag as copies of shipped effect N's sources,
// creating both and overwriting neither. One line says what was written, on
// standard output, or why nothing was, on standard error; true when written.
bool writeNewEffect(int effect, const SourceFile& base);
