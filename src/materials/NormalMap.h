// Normal maps in the convention the shaders read: the normal as
// (along s, along t, up) * 0.5 + 0.5 in RGB, s to the right of the picture
// and t upwards (OpenGL's convention, green up).
#pragma once

#include "materials/MaterialImage.h"

// The normals of the relief z = depth * height(s, t), in texture units, of a
// one-channel height map: central differences that wrap at the edges, so that
// a tiling material stays seamless, as tools/makeimages.cpp derives the
// shipped normal maps; lighting and parallax then agree. 8-bit RGB.
MapImage derivedNormals(const MapImage& heights, double depth);

// A DirectX normal map (green pointing down the picture) turned into
// OpenGL's convention.
void flipGreen(MapImage& normals);

// Whether a three- or four-channel map holds directions rather than a
// picture: nearly every texel of unit length and pointing up, blue-dominant
// as normal maps are.
bool looksLikeNormals(const MapImage& map);

// Normals of unit length again, after resampling has averaged them.
void renormalise(MapImage& normals);
