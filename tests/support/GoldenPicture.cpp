#include "GoldenPicture.h"

#include "GLTest.h"
#include "png/PNGWriter.h"
#include "png/PNGImage.h"

#include <GL/glu.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const int channelTolerance = 8;
const double differingShare = 0.005;

// Writes bottom-up RGB rows as a PNG, top row first.
bool save(const std::string& file, const std::vector<unsigned char>& pixels, int size) {
    const int stride = size * 3;
    std::vector<unsigned char> rows(pixels.size());
    for (int y = 0; y < size; y++)
        std::copy(pixels.begin() + y * stride, pixels.begin() + (y + 1) * stride,
                  rows.begin() + (size - 1 - y) * stride);
    return writePNG(file, size, size, 3, rows.data());
}

} // namespace

const float programLightPosition[4] = {4.0f, 0.0f, 5.0f, 1.0f};

void setProgramLight(const float position[4]) {
    const float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
}

std::vector<unsigned char> renderPicture(int size, const std::function<void()>& draw) {
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);

    glViewport(0, 0, size, size);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 5.0, 55.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 20.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    draw();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    std::vector<unsigned char> pixels(size * size * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &fbo);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    return pixels;
}

void expectMatchesGolden(const std::vector<unsigned char>& pixels, int size,
                         const std::string& golden) {
    const char* update = std::getenv("RAINWRIGHT_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(save(golden, pixels, size));
        return;
    }

    testing::internal::CaptureStdout();
    PNGImage expected(golden);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(expected.numberOfBitsPerPixel(), 24) << golden;
    ASSERT_EQ(expected.width(), size);
    ASSERT_EQ(expected.height(), size);
    int differing = 0, worst = 0;
    for (int i = 0; i < size * size; i++) {
        int largest = 0;
        for (int c = 0; c < 3; c++)
            largest = std::max(largest, std::abs(pixels[i * 3 + c] - expected.data()[i * 3 + c]));
        worst = std::max(worst, largest);
        differing += largest > channelTolerance;
    }
    if (differing > differingShare * size * size) {
        std::string name = golden.substr(golden.find_last_of('/') + 1);
        std::string actual = testing::TempDir() + name.substr(0, name.size() - 4) + "-actual.png";
        save(actual, pixels, size);
        ADD_FAILURE() << differing << " pixels differ from " << golden << " (worst by " << worst
                      << "); the picture drawn is in " << actual;
    }
}
