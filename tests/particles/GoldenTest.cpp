// Golden pictures of the rain after exactly 200 updates, one per drawing
// method, with the program's camera, projection and light, drawn into a
// framebuffer object and compared with tests/particles/golden/.
//
// RAINWRIGHT_UPDATE_GOLDEN=1 writes the pictures instead of comparing them.
#include "GLTest.h"
#include "Inspector.h"
#include "PNGWriter.h"
#include "png/PNGImage.h"

#include <GL/glu.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const int pictureSize = 200;
const int updatesBeforePicture = 200;
// llvmpipe renders the same pixels run after run; the tolerance leaves room
// for another rasteriser's rounding, not for a changed picture.
const int channelTolerance = 8;
const double differingShare = 0.005;

// Light 0 as the program's initialisation sets it, under an identity modelview.
void setProgramLight() {
    const float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const float position[4] = {4.0f, 0.0f, 5.0f, 1.0f};
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
}

// Draws the rain as the display callback does, on black; bottom row first.
std::vector<unsigned char> render(ParticleSystem& rain) {
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pictureSize, pictureSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, pictureSize, pictureSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);

    glViewport(0, 0, pictureSize, pictureSize);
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
    rain.draw();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    std::vector<unsigned char> pixels(pictureSize * pictureSize * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pictureSize, pictureSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &fbo);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    return pixels;
}

// Writes bottom-up pixels as a PNG, top row first.
bool save(const std::string& file, const std::vector<unsigned char>& pixels) {
    const int stride = pictureSize * 3;
    std::vector<unsigned char> rows(pixels.size());
    for (int y = 0; y < pictureSize; y++)
        std::copy(pixels.begin() + y * stride, pixels.begin() + (y + 1) * stride,
                  rows.begin() + (pictureSize - 1 - y) * stride);
    return writePNG(file, pictureSize, pictureSize, 3, rows.data());
}

// The rain after 200 updates from the start of the generator's sequence.
struct Rain {
    ParticleSystem system;
    Rain() {
        sgenrand(4357u);
        testing::internal::CaptureStdout();
        system.init();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "images/rain.png did not load";
        setProgramLight();
        for (int n = 0; n < updatesBeforePicture; n++)
            system.update(10.0);
    }
    ~Rain() { ParticleSystemInspector::release(system, true); }
};

int litPixels(const std::vector<unsigned char>& pixels) {
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 3)
        lit += pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0;
    return lit;
}

class Golden : public testing::TestWithParam<int> {};

TEST_P(Golden, RainMatchesThePicture) {
    const int method = GetParam();
    Rain rain;
    rain.system.setDrawMethod(method);
    std::vector<unsigned char> pixels = render(rain.system);
    EXPECT_GT(litPixels(pixels), pictureSize * pictureSize / 50) << "hardly any rain drawn";

    const std::string name = "rain-method" + std::to_string(method);
    const std::string golden = "tests/particles/golden/" + name + ".png";
    const char* update = std::getenv("RAINWRIGHT_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(save(golden, pixels));
        return;
    }

    testing::internal::CaptureStdout();
    PNGImage expected(golden);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(expected.numberOfBitsPerPixel(), 24) << golden;
    ASSERT_EQ(expected.width(), pictureSize);
    ASSERT_EQ(expected.height(), pictureSize);
    int differing = 0, worst = 0;
    for (int i = 0; i < pictureSize * pictureSize; i++) {
        int largest = 0;
        for (int c = 0; c < 3; c++)
            largest = std::max(largest, std::abs(pixels[i * 3 + c] - expected.data()[i * 3 + c]));
        worst = std::max(worst, largest);
        differing += largest > channelTolerance;
    }
    if (differing > differingShare * pictureSize * pictureSize) {
        std::string actual = testing::TempDir() + name + "-actual.png";
        save(actual, pixels);
        ADD_FAILURE() << differing << " pixels differ from " << golden << " (worst by " << worst
                      << "); the picture drawn is in " << actual;
    }
}

INSTANTIATE_TEST_SUITE_P(Rain, Golden, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return "method" + std::to_string(info.param);
                         });

TEST(RainPicture, OtherMethodsDrawNothing) {
    Rain rain;
    rain.system.setDrawMethod(7);
    EXPECT_EQ(litPixels(render(rain.system)), 0);
}

} // namespace
