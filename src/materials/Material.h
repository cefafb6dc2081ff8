// A user's materials as texture sets after the shipped ones: each given by
// its option (MaterialOption), its files found once when it is added
// (MaterialLoad), loaded into the two textures the shaders read
// (MaterialTextures), with a line for each on standard output.
#pragma once

#include "materials/MaterialOption.h"
#include "shaderdev.h"

#include <string>
#include <vector>

inline constexpr int maxMaterials = maxSets - numberOfSets;

// Gives each material the set after the shipped ones and the materials before
// it, and finds its files: those it loads, and the watch follows, from now on.
void addMaterials(const std::vector<MaterialOption>& options);
// Loads every material added and not yet loaded, with a line on standard
// output for each (its maps, their sizes and depths, how long it took); one
// that fails is left out, with a line on standard error naming its file and
// what is wrong. Needs the GL context.
void loadMaterials();
// Loads material m again from its files, as on a save: true when it loaded;
// a failure keeps what was shown, with its line.
bool reloadMaterial(int m);

int materialCount(); // materials given
// Material m's option as the command line takes it, for the state line.
std::string materialText(int m);
// "3 Bricks_1K": a set's number (of set index set) and, for a material, its
// name.
std::string setName(int set);
const std::string& materialName(int m);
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
