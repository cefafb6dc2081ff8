// A user's materials as texture sets after the shipped ones: a colour map, a
// height map and maybe a normal map, found in a folder by the words of their
// names or named file by file, decoded (MaterialImage), completed (a derived
// or converted normal map, NormalMap) and made into the two textures the
// shaders read: the colour in RGB and the height in alpha on unit 0 (16 bits
// a sample where the height has 16), the normal on unit 1.
#pragma once

#include "shaderdev.h"

#include <string>
#include <vector>

inline constexpr int maxMaterials = maxSets - numberOfSets;
// The relief of an ordinary material, in texture units, and the bias that
// puts the reference plane at half its depth.
inline constexpr float defaultDepth = 0.05f;
inline constexpr float defaultBiasPerDepth = -0.5f;

enum Role { colourRole, heightRole, normalRole, roles };

// A file named on the command line: absolute, and as the user wrote it.
struct NamedFile {
    std::string path;
    std::string shown;
};

// One --material, as given and as read.
struct MaterialOption {
    std::string text; // the option's value as given
    NamedFile folder; // empty path: every map is named
    NamedFile named[roles];
    bool namedDirectX = false; // the named normal map is DirectX's (normal-dx=)
    bool depthGiven = false;
    bool biasGiven = false;
    float depth = defaultDepth;
    float bias = defaultDepth * defaultBiasPerDepth;
};

// Reads DIR[,KEY=VALUE...] or KEY=FILE,...; relative paths are taken from the
// working directory now. False, with what is wrong in error, when the text is
// malformed: a file that is missing is the loader's to find.
bool readMaterialOption(const std::string& text, MaterialOption& option, std::string& error);

// The maps a folder holds, found by the words of their names (see the README):
// the file names of the colour, height and normal map, each empty where none
// says so, and whether the normal map is DirectX's. Roles in skip are not
// looked for. False, with what is wrong in error, when the words are
// ambiguous or two files claim one role.
struct FoundMaps {
    std::string names[roles];
    bool directX = false;
};
bool findMaps(const std::vector<std::string>& fileNames, const bool skip[roles], FoundMaps& found,
              std::string& error);

// The words that name the maps of a role, in the order the help lists them.
std::vector<std::string> mapWords(Role role);

// Gives each material the set after the shipped ones and the materials before
// it, and finds its files (the watch follows them from the start).
void addMaterials(const std::vector<MaterialOption>& options);
// Loads every material added and not yet loaded, with a line on standard
// output for each (its maps, their sizes and depths, how long it took); one
// that fails is left out, with a line on standard error naming its file and
// what is wrong. Needs the GL context.
void loadMaterials();
// Loads material m again from its files into the textures it has, as on a
// save: true when it loaded; a failure keeps what was shown, with its line.
bool reloadMaterial(int m);

int materialCount(); // materials given
// Material m's option as the command line takes it, its files named by their
// absolute paths, for the state line.
std::string materialText(int m);
// "3 Bricks_1K": a set's number (of set index set) and, for a material, its
// name.
std::string setName(int set);
const std::string& materialName(int m); // its folder's name, or its colour file's
bool materialLoaded(int m);
int materialFailures();   // materials given that did not load
int setOfMaterial(int m); // the texture set index, numberOfSets + m
// The files of every material as the watch follows them, absolute: those
// found or named when it was added, material by material.
int materialFileCount();
const char* materialFilePath(int file);
int materialOfFile(int file);

// The sets of the run: the shipped ones and one a material given. A set whose
// material did not load cannot be shown.
int setCount();
bool setShowable(int set);
