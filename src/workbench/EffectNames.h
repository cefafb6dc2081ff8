// The eight effects' names, the one list of them: effectNames[k] names the
// program shaders[k], which key k + 1 selects.
#pragma once

#include "shaderdev.h"

#include <iterator>
#include <string>

inline constexpr const char* effectNames[] = {
    "Colour map",
    "Height and normals",
    "Normal mapping",
    "Parallax mapping",
    "Parallax with offset limiting",
    "Steep parallax mapping",
    "Parallax occlusion mapping",
    "Occlusion mapping with soft shadows and ambient occlusion",
};
static_assert(std::size(effectNames) == numberOfShaders, "one name for each program");

// "1 Colour map": the key that selects program k, and its name.
inline std::string effectLabel(int k) {
    return std::to_string(k + 1) + " " + effectNames[k];
}
