// One --effect as the command line gives it: the two sources of an effect of
// the user's own and its name. Reading it looks at the files it names, so
// that a source that is not there is a mistake on the command line.
#pragma once

#include "effects/Includes.h"

#include <string>

struct EffectOption {
    std::string text;    // the option's value as given
    SourceFile vertex;   // empty path: effect frameEffect's (shaderdev.h)
    SourceFile fragment; // the main files, absolute and as the user wrote them
    std::string name;    // name=TEXT, else the fragment file's base name
    bool named = false;
};

// Reads SOURCE[,name=TEXT]. SOURCE is FRAG, a fragment source drawn with
// effect frameEffect's vertex stage; VERT,FRAG; or DIR/NAME, a folder or a
// base name (no extension) that finds NAME.vert and NAME.frag (NAME.frag
// alone: with frameEffect's vertex stage). Relative paths are taken from the
// working directory now. False, with what is wrong in error, when the text is
// malformed or a source it names cannot be read.
bool readEffectOption(const std::string& text, EffectOption& option, std::string& error);

// A file or base name given on the command line: absolute, taken from the
// working directory now, and as the user wrote it. False, with why in error,
// without a working directory to take it from.
bool readSourceName(const std::string& text, SourceFile& file, std::string& error);

// The option as the command line takes it, its files named by their absolute
// paths, for the state line.
std::string effectOptionText(const EffectOption& option);
