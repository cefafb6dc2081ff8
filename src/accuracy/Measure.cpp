/*
 * Draws the surface under the window's camera, reads colour and depth back and compares two such
 * pictures. measureEffect takes the reference first, then the effect; both go through
 * drawSurfacePicture, which times the draw in drawInView and finds the covered pixels from the
 * depth buffer. View and viewport must stay the same between the two draws, since pixels are
 * compared by index.
 */
#include "accuracy/Measure.h"

#include "platform/FrameReadback.h"
#include "shaderdev.h"
#include "workbench/Verbs.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <chrono>
#include <cstdio>
#include <cstring>

typedef std::chrono::steady_clock Clock;

// The window's camera and trackball on the modelview; the projection is the
// shell's own. The matrix mode and what is enabled are put back.
static double drawInView(const std::function<bool()>& draw, bool& drawn) {
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glPushAttrib(GL_ENABLE_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(0.0, 0.0, cameraDistance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glMultMatrixf(rotationMatrix());
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Completes the clear and any earlier work, so that the time covers the draw alone.
    glFinish();
    Clock::time_point start = Clock::now();
    drawn = draw();
    // The GL may only have queued the commands; without this the clock would stop too early.
    glFinish();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    glPopMatrix();
    glPopAttrib();
    glMatrixMode((GLenum)mode);
    return ms;
}

// Where the surface left a depth nearer than the far plane, rows top first.
static bool readCovered(int width, int height, std::vector<char>& covered) {
    std::vector<float> depth;
    if (!readDepth(width, height, depth))
        return false;
    covered.assign(depth.size(), 0);
    // A pixel that the draw did not touch keeps the cleared depth, 1 by the GL's default.
    for (size_t p = 0; p < depth.size(); p++)
        covered[p] = depth[p] < 1.0f;
    return true;
}

bool drawSurfacePicture(const std::function<bool()>& draw, SurfacePicture& picture) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    picture.width = viewport[2];
    picture.height = viewport[3];
    bool drawn = false;
    picture.ms = drawInView(draw, drawn);
    return drawn && readFrame(picture.width, picture.height, picture.rgb) &&
           readCovered(picture.width, picture.height, picture.covered);
}

bool effectPicture(int effect, SurfacePicture& picture) {
    const int selected = selectedEffect();
    selectEffect(effect);
    bool drawn = drawSurfacePicture(
        [] {
            drawShader();
            return true;
        },
        picture);
    // Put back whether or not the picture could be read.
    selectEffect(selected);
    return drawn;
}

bool referencePicture(Relief relief, SurfacePicture& picture, double work) {
    return drawSurfacePicture([relief, work] { return drawReference(relief, work); }, picture);
}

Measurement measureAgainst(const SurfacePicture& effect, const SurfacePicture& reference) {
    Measurement m;
    // The reference alone decides which pixels count in m.error; m.errors still holds every pixel,
    // so its users need covered beside it.
    m.covered = reference.covered;
    m.errors = pixelErrors(effect.rgb, reference.rgb);
    m.error = colourError(effect.rgb, reference.rgb, reference.covered);
    return m;
}

bool measureEffect(int effect, Relief relief, Measurement& measurement, double& referenceMs) {
    SurfacePicture reference, picture;
    // On failure both outputs keep what they held, and a failed reference spares the effect's
    // draw.
    if (!referencePicture(relief, reference) || !effectPicture(effect, picture))
        return false;
    referenceMs = reference.ms;
    measurement = measureAgainst(picture, reference);
    return true;
}
