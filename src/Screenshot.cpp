#include "Screenshot.h"

#include "main.h"
#include "png/PNGWriter.h"

#include <GL/glew.h>
#include <cstring>
#include <vector>

static const int channels = 3;

bool writeScreenshot(const std::string& fileName, int width, int height) {
    drawFrame();

    // The back buffer holds the frame whatever covers the window; the GL
    // hands its rows bottom first.
    std::vector<unsigned char> bottomUp((size_t)width * height * channels);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());

    const size_t rowBytes = (size_t)width * channels;
    std::vector<unsigned char> topDown(bottomUp.size());
    for (int y = 0; y < height; y++)
        std::memcpy(&topDown[y * rowBytes], &bottomUp[(height - 1 - y) * rowBytes], rowBytes);
    return writePNG(fileName, width, height, channels, topDown.data());
}
