// A frame read back from the GL, as pictures are written.
#pragma once

#include <vector>

// Reads the width by height back buffer as 8-bit RGB rows, top row first.
// Returns false, after a message on standard error, when the GL refused.
bool readFrame(int width, int height, std::vector<unsigned char>& topDown);
