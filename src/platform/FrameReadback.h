// A frame read back from the GL, as pictures are written.
#pragma once

#include <vector>

// The largest picture the program draws or writes, a side: the window, and
// the contact sheet.
inline constexpr int largestSide = 16384;

// Reads the width by height back buffer as 8-bit RGB rows, top row first.
// Returns false, after a message on standard error, when the GL refused.
bool readFrame(int width, int height, std::vector<unsigned char>& topDown);

// The depth buffer the same way, as floats from 0 (the near plane) to 1.
bool readDepth(int width, int height, std::vector<float>& topDown);
