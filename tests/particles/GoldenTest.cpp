// Golden pictures of the rain after exactly 200 updates, one per drawing
// method, with the program's camera, projection and light, drawn into a
// framebuffer object and compared with tests/particles/golden/.
//
// RAINWRIGHT_UPDATE_GOLDEN=1 writes the pictures instead of comparing them.
#include "GLTest.h"
#include "GoldenPicture.h"
#include "Inspector.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const int pictureSize = 200;
const int updatesBeforePicture = 200;

// Draws the rain as the display callback does, on black; bottom row first.
std::vector<unsigned char> render(ParticleSystem& rain) {
    return renderPicture(pictureSize, [&] { rain.draw(); });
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

    expectMatchesGolden(pixels, pictureSize,
                        "tests/particles/golden/rain-method" + std::to_string(method) + ".png");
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
