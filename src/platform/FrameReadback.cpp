/*
 * Copies the back buffer's colour or depth into a vector, top row first. Both readers go the same
 * way: a scratch vector is filled by the GL bottom row first, then copied row by row in reverse
 * into the caller's. They need a current GL context and a frame not yet swapped away.
 */
#include "platform/FrameReadback.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <cstdio>
#include <cstring>

static const int channels = 3;

// The back buffer holds the frame whatever covers the window; the GL hands
// its rows bottom first. The pack alignment is put back as it was.
static bool readBackBuffer(int width, int height, GLenum format, GLenum type, void* bottomUp,
                           const char* what) {
    GLint oldAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &oldAlignment);
    // Rows must be packed tight to fit the scratch vector: at an alignment of 4, a 5 pixel RGB row
    // of 15 bytes would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, format, type, bottomUp);
    GLenum err = glGetError();
    glPixelStorei(GL_PACK_ALIGNMENT, oldAlignment);
    if (err != GL_NO_ERROR) {
        std::fprintf(stderr, "cannot read the %s back: %s\n", what,
                     (const char*)gluErrorString(err));
        return false;
    }
    return true;
}

// Rows of rowBytes, bottom first, turned top first.
static void flipRows(const unsigned char* bottomUp, int height, size_t rowBytes,
                     unsigned char* topDown) {
    for (int y = 0; y < height; y++)
        std::memcpy(topDown + y * rowBytes, bottomUp + (height - 1 - y) * rowBytes, rowBytes);
}

bool readFrame(int width, int height, std::vector<unsigned char>& topDown) {
    std::vector<unsigned char> bottomUp((size_t)width * height * channels, 0);
    if (!readBackBuffer(width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data(), "frame"))
        return false;
    // Resized only after a good read, so a failure leaves the caller's vector as it was.
    topDown.resize(bottomUp.size());
    flipRows(bottomUp.data(), height, (size_t)width * channels, topDown.data());
    return true;
}

bool readDepth(int width, int height, std::vector<float>& topDown) {
    std::vector<float> bottomUp((size_t)width * height, 0.0f);
    if (!readBackBuffer(width, height, GL_DEPTH_COMPONENT, GL_FLOAT, bottomUp.data(), "depth"))
        return false;
    topDown.resize(bottomUp.size());
    // The floats are moved as plain bytes, so one flip serves both formats.
    flipRows(reinterpret_cast<const unsigned char*>(bottomUp.data()), height,
             (size_t)width * sizeof(float), reinterpret_cast<unsigned char*>(topDown.data()));
    return true;
}
