// The side-by-side comparison as the window draws it: the test surface split
// at a vertical divider, one effect left of it and the selected effect (or
// the selected one's reference) right of it, under the same view, light and texture set, so that
// the same bricks meet at the line. The shell draws it in place of the surface while a comparison
// is on (workbench/Verbs.h) and hands it the right mouse button, which moves the divider.
#pragma once

// The divider's column in a viewport width pixels wide: the left side covers
// the columns before it, the right side it and those after. The divider's
// line covers it and the column before.
int dividerColumn(int width);

// In place of drawShader: each side with its program's uniforms written,
// clipped to its side of the divider, then the divider's line. Leaves the GL
// as drawShader does.
void drawComparison();

// The mouse: a right-button press while comparing takes hold of the divider,
// a drag moves it by as many pixels as the pointer, a release lets it go.
// Other buttons are not its business.
void handleDividerButton(int button, int state, int x);
// Returns whether the divider moved, so that the caller asks for a frame.
bool dragDivider(int x);
