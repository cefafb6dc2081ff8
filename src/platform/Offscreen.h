// An offscreen GL context for the scripted modes where no display can be
// opened: EGL on Mesa's surfaceless platform, with a pbuffer of the window's
// size and the framebuffer a window gets (8-bit RGB, the deepest depth
// buffer, no stencil, no multisampling), so that its pictures are a window's.
#pragma once

// Mesa's loaders print the driver they could not load in lines of their own,
// before the program's one line says what could not be opened: quiet unless
// the user asked for them (LIBGL_DEBUG, EGL_LOG_LEVEL).
void keepDriverLoadersQuiet();

// Whether the display that GLUT would open (displayName, or DISPLAY when it
// is empty) can be opened now.
bool displayAnswers(const char* displayName);

// Makes an offscreen context of width by height pixels current; false, after
// one line on standard error that says why, when none can be made.
bool openOffscreen(int width, int height);
