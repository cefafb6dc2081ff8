// A small text overlay in the window's top left corner, beside the meter:
// the effect's number and name, the texture set, its depth and bias, the
// frame rate, and the first located error while a program is broken. Off at
// start (key i); drawn at the end of the frame, and not at all while off.
#pragma once

#include <string>
#include <vector>

void setOverlayShown(bool shown);
bool overlayShown();

// The overlay's lines for the current state.
std::vector<std::string> overlayLines(float framesPerSecond);

// Draws the overlay over the frame if it is shown; makes no GL call if not.
void drawOverlay(float framesPerSecond);
