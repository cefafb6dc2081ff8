#include "platform/FrameReadback.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <cstdio>
#include <cstring>

static const int channels = 3;

// The back buffer holds the frame whatever covers the window; the GL hands
// its rows bottom first. The pack alignment is put back as it was.
static bool readBackBuffer(int width, int height, std::vector<unsigned char>& bottomUp) {
    bottomUp.assign((size_t)width * height * channels, 0);
    GLint oldAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    GLenum err = glGetError();
    glPixelStorei(GL_PACK_ALIGNMENT, oldAlignment);
    if (err != GL_NO_ERROR) {
        std::fprintf(stderr, "cannot read the frame back: %s\n", (const char*)gluErrorString(err));
        return false;
    }
    return true;
}

bool readFrame(int width, int height, std::vector<unsigned char>& topDown) {
    std::vector<unsigned char> bottomUp;
    if (!readBackBuffer(width, height, bottomUp))
        return false;

    const size_t rowBytes = (size_t)width * channels;
    topDown.resize(bottomUp.size());
    for (int y = 0; y < height; y++)
        std::memcpy(&topDown[y * rowBytes], &bottomUp[(height - 1 - y) * rowBytes], rowBytes);
    return true;
}
