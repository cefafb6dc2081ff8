// A material's maps brought to one size, and their mipmap levels.
#pragma once

#include "materials/MaterialImage.h"

// The filters: a tent as wide as a source texel or a target texel, whichever
// is larger; or a cubic B-spline, smooth in its slopes, for heights that
// normals are derived from.
enum class Filter { tent, cubic };

// The map resampled to width by height, wrapping at the edges as a tiling
// material does, on the machine's cores (stb's resizer). False, with what is
// wrong in error, when the work would take more than the loader's budget.
bool resample(const MapImage& image, int width, int height, Filter filter, MapImage& out,
              std::string& error);

// An 8-bit map as 16-bit samples of the same values, for work that must not
// round back to 8 bits.
MapImage widened(const MapImage& image);

// The next mipmap level: half the size each way (at least 1), each texel the
// mean of the 2 by 2 texels it covers (an odd last row or column is left out).
MapImage halved(const MapImage& image);
