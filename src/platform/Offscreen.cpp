/*
 * Gives a run without a display a GL context to draw in: EGL opened on Mesa's surfaceless
 * platform, a framebuffer configuration like a window's, and a pbuffer and context made current
 * together. openOffscreen takes these steps in order, since each needs what the one before it
 * gave; the first to fail prints its line through reportNoContext and ends the attempt. The window
 * layer is told last, so a failed attempt leaves it unchanged.
 */
#include "platform/Offscreen.h"

#include "platform/WindowSystem.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>

void keepDriverLoadersQuiet() {
    // The final 0 keeps a value that is already set, so a user's own LIBGL_DEBUG=verbose still
    // holds.
    setenv("LIBGL_DEBUG", "quiet", 0);
    setenv("EGL_LOG_LEVEL", "fatal", 0);
}

bool displayAnswers(const char* displayName) {
    // An empty name becomes null, which makes XOpenDisplay read DISPLAY.
    Display* display = XOpenDisplay(displayName && *displayName ? displayName : nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

// Returns false so that a caller can fail in one statement. eglGetError tells of the latest EGL
// call only, so no other may come between the failure and this. Where the calls succeeded but
// nothing suited, it prints 0x3000, EGL_SUCCESS.
static bool reportNoContext(const char* what) {
    fprintf(stderr, "rainwright: no offscreen GL context: %s (EGL error 0x%x)\n", what,
            (unsigned)eglGetError());
    return false;
}

static EGLDisplay surfacelessDisplay() {
    // An extension's call, so it is looked up at run time rather than linked.
    auto getPlatformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// A query that fails reads as 0; for the depth that means the configuration is not chosen.
static EGLint attribute(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

// The configuration GLUT's window gets from Mesa: 8-bit RGB without alpha,
// no stencil, no samples, the deepest depth buffer there is.
static bool windowLikeConfig(EGLDisplay display, EGLConfig& chosen) {
    // EGL takes these colour and depth sizes as minimums, so deeper colours pass too; the loop
    // below checks for exact sizes.
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_DEPTH_SIZE,
                             1,
                             EGL_NONE};
    EGLConfig configs[256];
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, configs, 256, &count))
        return false;
    EGLint deepest = 0;
    for (EGLint i = 0; i < count; i++) {
        EGLConfig c = configs[i];
        bool plain = attribute(display, c, EGL_RED_SIZE) == 8 &&
                     attribute(display, c, EGL_GREEN_SIZE) == 8 &&
                     attribute(display, c, EGL_BLUE_SIZE) == 8 &&
                     attribute(display, c, EGL_ALPHA_SIZE) == 0 &&
                     attribute(display, c, EGL_STENCIL_SIZE) == 0 &&
                     attribute(display, c, EGL_SAMPLES) == 0;
        EGLint depth = attribute(display, c, EGL_DEPTH_SIZE);
        // Strictly deeper, so the first of equals stays: depths 16, 24, 24 choose the second.
        // While deepest is 0 nothing has been chosen and `chosen` is unset.
        if (plain && depth > deepest) {
            deepest = depth;
            chosen = c;
        }
    }
    return deepest > 0;
}

bool openOffscreen(int width, int height) {
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY)
        return reportNoContext("EGL has no surfaceless platform");
    if (!eglInitialize(display, nullptr, nullptr))
        return reportNoContext("EGL found no GL driver on the surfaceless platform");
    // EGL starts out bound to OpenGL ES, and eglCreateContext makes a context of the bound API, so
    // this must come before it.
    if (!eglBindAPI(EGL_OPENGL_API))
        return reportNoContext("EGL offers no OpenGL");
    EGLConfig config;
    if (!windowLikeConfig(display, config))
        return reportNoContext("no configuration with 8-bit RGB and a depth buffer");
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    if (surface == EGL_NO_SURFACE)
        return reportNoContext("no pbuffer of that size");
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT)
        return reportNoContext("no context");
    if (!eglMakeCurrent(display, surface, surface, context))
        return reportNoContext("the context cannot be made current");
    drawWithoutWindow(width, height);
    return true;
}
