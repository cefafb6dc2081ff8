// Counts the requests for a frame made by the code under test: the test
// binaries link with --wrap=glutPostRedisplay, so each call passes through
// here on its way to GLUT.
#pragma once

// Forgets the requests made so far.
void watchFrames();

// True if a frame was asked for since the last look.
bool frameWasAsked();
