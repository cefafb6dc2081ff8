#include "effects/Effects.h"

#include "shaderdev.h"

#include <iterator>

namespace {

const std::string shippedNames[] = {
    "Colour map",
    "Height and normals",
    "Normal mapping",
    "Parallax mapping",
    "Parallax with offset limiting",
    "Steep parallax mapping",
    "Parallax occlusion mapping",
    "Occlusion mapping with soft shadows and ambient occlusion",
};
static_assert(std::size(shippedNames) == numberOfShaders, "one name for each program");

} // namespace

int effectCount() {
    return numberOfShaders;
}

const std::string& effectName(int effect) {
    return shippedNames[effect - 1];
}

std::string effectLabel(int effect) {
    return std::to_string(effect) + " " + effectName(effect);
}
