// The side-by-side comparison: the test surface split at a vertical divider,
// one program left of it and the selected program right of it, drawn under
// the same view, light and texture set, so that the same bricks meet at the
// line. The shell draws it in place of the surface while it is on and hands
// it the right mouse button, which moves the divider.
#pragma once

// Whether the surface is split.
bool comparing();

// Starts comparing the selected program with the one before it (the first
// with the last), the divider at the window's middle; ends the comparison
// when it is on. The key c.
void toggleComparison();

// Starts comparing program leftShader (an index of shaders[]) with the
// selected one, the divider at the window's middle.
void startComparison(int leftShader);

// The program drawn left of the divider; the selected one is drawn right.
int leftShader();

// The divider's place, as the share of the width left of it, 0 to 1.
double dividerShare();
void setDividerShare(double share);

// The divider's column in a viewport width pixels wide: the left side covers
// the columns before it, the right side it and those after. The divider's
// line covers it and the column before.
int dividerColumn(int width);

// In place of drawShader: each side with its program selected and its
// uniforms written, clipped to its side of the divider, then the divider's
// line. Leaves the GL as drawShader does, the selection as it was.
void drawComparison();

// The mouse: a right-button press while comparing takes hold of the divider,
// a drag moves it by as many pixels as the pointer, a release lets it go.
// Other buttons are not its business.
void handleDividerButton(int button, int state, int x);
// Returns whether the divider moved, so that the caller asks for a frame.
bool dragDivider(int x);
