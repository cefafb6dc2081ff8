// The effects the workbench shows, numbered from 1 as the keys and commands
// name them: the shipped programs (shaders[effect - 1], digit keys 1 to 8),
// then the user's own (AddedEffects.h), shaderOf(effect - 1).
#pragma once

#include <string>

int effectCount();
const std::string& effectName(int effect);
// "1 Colour map": the effect's number and its name.
std::string effectLabel(int effect);
