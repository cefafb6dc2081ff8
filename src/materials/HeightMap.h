// A material's heights from the files that hold them: a height map of any
// kind, or an alpha that carries them.
#pragma once

#include "materials/MaterialImage.h"

// Red, green and blue that differ by up to this many levels of 255 are grey
// to the eye: an exporter's rounding, not colour.
inline constexpr int greySpread = 9;

// A decoded height map made one channel: grey as it is, colour as its
// luminance (Rec. 709's weights on the stored values: heights are data), an
// alpha left out, since it carries no height. spread is how far red, green
// and blue differ at most, in levels of 255 (0 for grey).
void toHeights(MapImage& image, int& spread);

// The last channel of image, its alpha, as a map of its own; and image without it.
MapImage alphaOf(const MapImage& image);
void dropAlpha(MapImage& image);

// Whether a one-channel map is the same everywhere: an alpha of plain
// opacity, say, which is no height.
bool isConstant(const MapImage& map);

// The heights of a material without any: flat, at half the depth.
MapImage flatHeights(int width, int height);
