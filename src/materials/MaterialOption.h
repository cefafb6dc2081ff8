// One --material as the command line gives it: a folder whose maps are found
// by their names, or the maps named file by file, with the relief's depth and
// bias. Reading it touches no file.
#pragma once

#include "materials/MapWords.h"

#include <string>

// The relief of an ordinary material, in texture units, and the deepest one:
// the whole square's width. The bias shifts the reference plane by as much
// either way; by default to half the depth.
inline constexpr float defaultDepth = 0.05f;
inline constexpr float largestDepth = 1.0f;
float defaultBias(float depth); // -depth/2

// A file named on the command line: absolute, and as the user wrote it.
struct NamedFile {
    std::string path;
    std::string shown;
};

struct MaterialOption {
    std::string text; // the option's value as given
    NamedFile folder; // empty path: every map is named
    NamedFile named[roles];
    bool namedDirectX = false; // the named normal map is DirectX's (normal-dx=)
    bool depthGiven = false;
    bool biasGiven = false;
    float depth = defaultDepth;
    float bias = defaultBias(defaultDepth);
};

// Reads DIR[,KEY=VALUE...] or KEY=FILE,...; relative paths are taken from the
// working directory now. False, with what is wrong in error, when the text is
// malformed or a relative path has no working directory to be taken from: a
// file that is missing is the loader's to find.
bool readMaterialOption(const std::string& text, MaterialOption& option, std::string& error);

// The option as the command line takes it, its files named by their absolute
// paths, for the state line.
std::string optionText(const MaterialOption& option);

// What the material is called: its folder's name; named file by file, its
// colour file's, or where that says nothing but a map word ("c.png") the
// name of the folder that holds it.
std::string materialNameOf(const MaterialOption& option);
