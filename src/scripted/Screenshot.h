// The program's first frame written to a PNG file instead of shown.
#pragma once

#include <string>
#include <vector>

// Reads the width by height back buffer as 8-bit RGB rows, top row first.
// Returns false, after a message on standard error, when the GL refused.
bool readFrame(int width, int height, std::vector<unsigned char>& topDown);

// Draws one frame with drawFrame into the back buffer of the width by height
// window and writes it to fileName as an 8-bit RGB PNG, top row first, with
// view (the state line) in its text unless that is empty. Returns false,
// after a message on standard error, when the frame could not be read back or
// the file could not be written.
bool writeScreenshot(const std::string& fileName, int width, int height, void (*drawFrame)(),
                     const std::string& view = std::string());
