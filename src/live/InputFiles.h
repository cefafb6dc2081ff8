// The files the program reads, each listed once with what it is read for:
// each program's vertex and fragment source, the images (the workbench's maps
// set by set, then the rain's) and the maps of each material, in the order
// the program opens them. The watch, the live reload and the check find
// their files here, not by their numbers. A path may serve several entries
// (a map two materials share); entries come after the others while the
// program runs (materials given later), and are never taken away.
#pragma once

#include <string>

struct InputFile {
    enum Kind { vertexSource, fragmentSource, image, materialMap };
    Kind kind;
    std::string path;
    // What it is read for; -1 where it is not of that kind.
    int program;  // a source: shaders[program]
    int set, map; // an image: textures[set][map], set -1 for the rain's
    int material; // a material's map
};

// The files known so far, those of materials added meanwhile included. An
// entry, once listed, stays where it is.
int inputFileCount();
const InputFile& inputFile(int i);
// The file of program k's vertex or fragment source.
const std::string& sourcePath(int k, InputFile::Kind stage);
