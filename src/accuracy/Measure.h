// Effect N against reference R in the current view: both drawn as the test
// surface alone (no rain, no marker, no meter) under the window's camera,
// trackball, projection and light, read back and compared over the pixels the
// surface covers.
#pragma once

#include "accuracy/ColourError.h"
#include "accuracy/Reference.h"

#include <functional>
#include <vector>

// The surface as one draw left it in the viewport, rows top first.
struct SurfacePicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::vector<char> covered; // whether the surface covers the pixel
    double ms = 0.0;           // the draw, from a finished GL to its completion
};

// Draws the surface with draw in the current view into the back buffer and
// reads it back. False, after a message on standard error, when draw failed
// or the GL refused the read.
bool drawSurfacePicture(const std::function<bool()>& draw, SurfacePicture& picture);
// Effect N, selected for the draw; the selection is put back.
bool effectPicture(int effect, SurfacePicture& picture);
bool referencePicture(Relief relief, SurfacePicture& picture, double work = convergedWork);

// An effect's picture against the reference's, over the pixels the
// reference's surface covers.
struct Measurement {
    ColourError error;
    std::vector<unsigned char> errors; // each pixel's, rows top first
    std::vector<char> covered;
};
Measurement measureAgainst(const SurfacePicture& effect, const SurfacePicture& reference);

// Effect N against reference R in the current view; referenceMs is what the
// reference's draw took.
bool measureEffect(int effect, Relief relief, Measurement& measurement, double& referenceMs);
