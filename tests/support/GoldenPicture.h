// Pictures drawn as the program draws its frame, into a framebuffer object,
// and compared with committed golden pictures.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Light 0's eye-space position as the program sets it at start-up.
extern const float programLightPosition[4];

// Light 0 as the program's initialisation sets it, under an identity modelview,
// at the given eye-space position.
void setProgramLight(const float position[4] = programLightPosition);

// Draws a size by size picture on black with the program's projection and
// camera, depth test and lighting on, as the display callback does: draw()
// adds what the picture shows. Returns RGB rows, bottom row first.
std::vector<unsigned char> renderPicture(int size, const std::function<void()>& draw);

// Compares the picture with the golden PNG file: at most 0.5 % of its pixels
// may differ by more than 8 in a channel (room for another rasteriser's
// rounding, not for a changed picture). On a mismatch the picture drawn is
// saved beside the test's temporary files. With RAINWRIGHT_UPDATE_GOLDEN=1 it
// writes the golden file instead.
void expectMatchesGolden(const std::vector<unsigned char>& pixels, int size,
                         const std::string& golden);
