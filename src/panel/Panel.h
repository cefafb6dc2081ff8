// A panel over the window's right edge (or its left) with every setting of
// the view as a control that calls the workbench's verbs, the selected
// program's uniforms, its errors and warnings, and a plot of the frame times.
// Shown while the verbs say so (setPanel, panelOn). Until it is first shown nothing of it exists:
// it makes no GL call and registers no callback.
#pragma once

// The interactive window: the panel takes the window's mouse and keys and
// times its frames by the clock. Without it (the scripted modes, offscreen)
// it takes no input and steps a fixed time a frame, so that a picture of it
// has the same bytes on every run. Registers the panel's own callbacks (the
// pointer's hover, key releases, special keys) with its first frame.
void usePanelInWindow();

// Draws the panel over the frame when it is shown; nothing otherwise.
void drawPanel();

// The window's input, offered to the panel first: true when the panel takes
// it, and the trackball, the divider and the keys are not to see it. A press
// over the panel (or while one of its pop-ups is open) is the panel's until
// every button is up; keys are its while one of its fields is being typed in.
bool panelTakesButton(int button, int state, int x, int y);
bool panelTakesMotion(int x, int y);
bool panelTakesKey(unsigned char key);
