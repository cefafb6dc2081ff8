// Golden pictures: the test surface alone, for each of the eight programs and
// both texture sets, with the program's camera, projection and light, drawn
// into a framebuffer object and compared with tests/workbench/golden/. Each
// is drawn head on, as the program starts, and turned as a trackball drag
// would turn it, where the parallax effects differ the most. Effect 8 is also
// drawn under a sky light, ambient only, where its ambient occlusion is all
// the picture shows: under the program's light it is a few levels at most.
//
// RAINWRIGHT_UPDATE_GOLDEN=1 writes the pictures instead of comparing them.

#include "GLTest.h"
#include "GoldenPicture.h"
#include "png/PNGImage.h"
#include "shaderdev.h"

#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const int pictureSize = 256;

// Draws one frame's surface as the display callback does, bottom row first;
// turned, its top edge tipped away from the viewer and its bottom left corner
// swung nearer.
std::vector<unsigned char> render(bool turned = false) {
    return renderPicture(pictureSize, [&] {
        if (turned) {
            glRotatef(-55.0f, 1.0f, 0.0f, 0.0f);
            glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
        }
        drawShader();
    });
}

// Light 0 with its ambient part at full strength and no other: each point
// shows its colour times the share of the sky it sees.
void setSkyLight() {
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, white);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, black);
    glLightfv(GL_LIGHT0, GL_SPECULAR, black);
}

struct Picture {
    int program; // 1 to 8, the key that selects it
    int set;     // 0 or 1
    bool turned;
    bool sky; // under the sky light instead of the program's
};

std::string pictureName(const Picture& p) {
    return "shader" + std::to_string(p.program) + "-set" + std::to_string(p.set + 1) +
           (p.turned ? "-turned" : "") + (p.sky ? "-sky" : "");
}

void PrintTo(const Picture& p, std::ostream* os) {
    *os << pictureName(p);
}

class Golden : public testing::TestWithParam<Picture> {};

TEST_P(Golden, SurfaceMatchesThePicture) {
    const Picture p = GetParam();
    testing::internal::CaptureStdout();
    loadResources();
    ASSERT_EQ(testing::internal::GetCapturedStdout(), "");
    setProgramLight();
    if (p.sky)
        setSkyLight();
    selectShader(p.set == 0 ? 9 : 0);
    selectShader(p.program);
    std::vector<unsigned char> pixels = render(p.turned);

    expectMatchesGolden(pixels, pictureSize, "tests/workbench/golden/" + pictureName(p) + ".png");
}

std::vector<Picture> allPictures() {
    std::vector<Picture> pictures;
    for (bool turned : {false, true})
        for (int set = 0; set < 2; set++)
            for (int program = 1; program <= 8; program++)
                pictures.push_back({program, set, turned, false});
    for (int set = 0; set < 2; set++)
        pictures.push_back({8, set, false, true});
    return pictures;
}

INSTANTIATE_TEST_SUITE_P(Workbench, Golden, testing::ValuesIn(allPictures()),
                         [](const testing::TestParamInfo<Picture>& info) {
                             std::string name = pictureName(info.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The lit effects follow the surface's frame: a light far to the right of the
// surface brightens the sides of the bricks that face right (the normal map's
// s component positive) more than those that face left, and a light above
// brightens the upward faces. A frame taken the wrong way round (the
// "Tangent" (0, 1, 0) used as the s direction) would light the wrong sides.
TEST(Workbench, LitEffectsLightTheSidesThatFaceTheLight) {
    testing::internal::CaptureStdout();
    loadResources();
    ASSERT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    PNGImage normals("images/1-normalmap.png");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(normals.numberOfBitsPerPixel(), 24);

    // Eye-space positions: the surface's centre is at (0, 0, -20).
    struct Case {
        const char* name;
        float position[4];
        int component; // of the normal that faces the light: 0 s, 1 t
    };
    const Case cases[] = {{"right", {40.0f, 0.0f, -15.0f, 1.0f}, 0},
                          {"above", {0.0f, 40.0f, -15.0f, 1.0f}, 1}};
    // Half the visible height of the view at the surface's distance.
    const double halfView = 20.0 * std::tan(22.5 * M_PI / 180.0);
    for (int program = 3; program <= 8; program++) {
        for (const Case& c : cases) {
            SCOPED_TRACE("program " + std::to_string(program) + ", light " + c.name);
            setProgramLight(c.position);
            selectShader(program);
            std::vector<unsigned char> pixels = render();
            double sum[2] = {0, 0};
            int count[2] = {0, 0};
            for (int y = 0; y < pictureSize; y++) {
                for (int x = 0; x < pictureSize; x++) {
                    double s = ((x + 0.5) / pictureSize * 2 - 1) * halfView / 10 + 0.5;
                    double t = ((y + 0.5) / pictureSize * 2 - 1) * halfView / 10 + 0.5;
                    if (s < 0.02 || s > 0.98 || t < 0.02 || t > 0.98)
                        continue;
                    int texel =
                        (int)(t * normals.height()) * normals.width() + (int)(s * normals.width());
                    int n = normals.data()[texel * 3 + c.component] - 128;
                    const unsigned char* p = &pixels[(y * pictureSize + x) * 3];
                    if (n > 50 || n < -50) {
                        sum[n > 0] += p[0] + p[1] + p[2];
                        count[n > 0]++;
                    }
                }
            }
            ASSERT_GT(count[0], 100);
            ASSERT_GT(count[1], 100);
            double facing = sum[1] / count[1], away = sum[0] / count[0];
            EXPECT_GT(facing, away * 1.5) << "facing " << facing << ", away " << away;
        }
    }
}

} // namespace
