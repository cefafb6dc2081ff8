// What the panel holds, built into its ImGui window each frame: the effect,
// the set, the drawing method, the light, the rain, the field of view, the
// relief, the comparison and the selected program's uniforms as controls
// that call the verbs (workbench/Verbs.h, workbench/Uniforms.h); the
// program's located errors and warnings; the frame times.
#pragma once

#include "panel/FrameTimes.h"

#include <string>

// times: null where the frames are not timed (a scripted run).
void buildPanelContents(const FrameTimes* times, bool& onLeft);

// A slider's range that holds a float uniform's value with room to move:
// from 0 (from as far below for a negative value) to the first of 1, 2 or 5
// times a power of ten that is at least twice the value; -1 to 1 for 0.
void fittingRange(double value, float& lowest, float& highest);

// A vec3 or vec4 is offered as a colour too when its name says so (colour,
// color, tint, albedo, ...) or its components all lie from 0 to 1.
bool looksLikeColour(const std::string& name, int components, const double* values);
