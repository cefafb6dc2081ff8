// Tells whether code under test asked GLUT for a frame, by running the event
// loop of the fixture window and counting the calls of its display callback.
#pragma once

#include "GLTest.h"

// Installs the counting display callback and waits until nothing is pending.
void watchFrames();

// Runs one pass of the event loop; true if it drew a frame.
bool frameWasAsked();
