// What each program costs the GL: the test surface alone, straight on and
// filling the window, with no rain, drawn frame after frame, each draw timed
// by the GL's timer queries where it has them (GL_ARB_timer_query) and they
// can be believed, else by the wall clock from a finished GL to the draw's
// completion.
#pragma once

#include "shaderdev.h"

struct SurfaceCost {
    int frames;
    double medianMs, p95Ms;
    double relative; // the median over effect 1's
};

struct EffectCosts {
    const char* clock;        // "GL_ARB_timer_query" or "wall clock"
    const char* whyWallClock; // why not the GL's timer queries; null when they served
    int set;                  // the texture set drawn, an index of textures[]
    SurfaceCost effects[numberOfShaders];
    bool compared;   // the comparison was on: its split surface is timed too
    int left, right; // its programs, indices of shaders[]
    SurfaceCost comparison;
};

// The fewest frames a figure is made of.
const int leastCostFrames = 30;

// Times each program on the selected texture set for the given seconds and
// at least leastCostFrames frames, after frames of warming up that are not
// counted; then, when comparing, the comparison as it stands. Draws into the
// back buffer of the window, which it does not swap; the selection, the
// matrices and what is enabled are put back as they were.
EffectCosts measureEffectCosts(double seconds, int width, int height);
