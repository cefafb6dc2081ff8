// A material's maps found and made ready for the GL, without it: which file
// serves each map, each decoded, judged by its content, brought to the
// colour map's size and completed (heights from an alpha or flat, normals
// derived or converted), on the machine's cores.
#pragma once

#include "materials/MaterialImage.h"
#include "materials/MaterialOption.h"

#include <functional>
#include <string>
#include <vector>

// What went wrong, and which file or folder it is about.
struct MaterialError {
    std::string file;
    std::string what;
};

// The files that serve a material's maps: the named ones, then those the
// folder's names say, its folder listed once. Empty paths: no such file.
struct MaterialFiles {
    NamedFile files[roles];
    bool normalDirectX = false;
    MaterialError error; // what keeps the files from being found, if anything
};
MaterialFiles findMaterialFiles(const MaterialOption& option);

// The maps ready for the GL, at the colour map's size: the colour in RGBA
// (its alpha to be replaced), the heights in one channel, the normals in RGB.
// What each map is and where it came from, for the start-up line, and lines
// said before it (a map resampled, a flat relief).
struct PreparedMaterial {
    MapImage colour, heights, normals;
    std::string said[roles];
    std::vector<std::string> notes;
    MaterialError error;
};

// What the GL does while a material is prepared, on the preparing thread:
// sized once the colour map's size is known, while the maps are still
// decoding (with whether the heights are to have 16 bits, as their file's
// header says); normalsReady once the normals are complete, while the colour
// map may still be decoding: it may take them, and returns false after
// setting the error when they cannot be used. Either may be empty.
struct PrepareSteps {
    std::function<void(int width, int height, bool wideHeights)> sized;
    std::function<bool(MapImage& normals, PreparedMaterial& p)> normalsReady;
};

// Prepares the material from its files; false, with the error, when it
// cannot be. Each map's file is decoded on a thread of its own.
bool prepareMaterial(const MaterialOption& option, const MaterialFiles& files,
                     const PrepareSteps& steps, PreparedMaterial& p);
