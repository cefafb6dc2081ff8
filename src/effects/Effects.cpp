/*
 * Turns an effect's number into its name: shipped ones from the table here, later ones from the
 * added effects.
 */
#include "effects/Effects.h"

#include "effects/AddedEffects.h"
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
// The array's size comes from its list, so a missing name stops the build.
static_assert(std::size(shippedNames) == numberOfShaders, "one name for each program");

} // namespace

int effectCount() {
    return shaderCount();
}

const std::string& effectName(int effect) {
    // With 8 shipped, effect 9 asks for addedEffectName(8): that index counts the shipped ones
    // too.
    return effect <= numberOfShaders ? shippedNames[effect - 1] : addedEffectName(effect - 1);
}

std::string effectLabel(int effect) {
    return std::to_string(effect) + " " + effectName(effect);
}
