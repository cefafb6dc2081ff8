// The program's first frame written to a PNG file instead of shown.
#pragma once

#include "png/PNGWriter.h"

#include <string>
#include <vector>

// Draws one frame with drawFrame into the back buffer of the width by height
// window and writes it to fileName as an 8-bit RGB PNG, top row first, with
// texts (the view it shows) in its text chunks. Returns false, after a
// message on standard error, when the frame could not be read back or the
// file could not be written.
bool writeScreenshot(const std::string& fileName, int width, int height, void (*drawFrame)(),
                     const std::vector<PNGText>& texts = {});
