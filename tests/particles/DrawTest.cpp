// The three drawing methods in a real GL context: the modelview they return,
// the geometry of a camera-facing quad and the state they leave in force.
#include "GLTest.h"
#include "Inspector.h"

#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using I = ParticleSystemInspector;

// An initialised system whose texture name is one the test knows.
struct Rain {
    ParticleSystem system;
    GLuint texture = 0;
    Rain() {
        sgenrand(4357u);
        system.init();
        glGenTextures(1, &texture);
        I::setParticleTexture(system, (int)texture);
    }
    ~Rain() {
        glDeleteTextures(1, &texture);
        I::release(system, true);
    }
};

void loadRotatedView() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 20.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glRotatef(35.0f, 1.0f, 2.0f, 0.5f);
    glScalef(1.5f, 1.5f, 1.5f);
}

TEST(Draw, EveryMethodReturnsTheModelviewItFound) {
    Rain rain;
    for (int n = 0; n < 3; n++)
        rain.system.update(10.0);
    for (int method : {1, 2, 3, 4, 7}) {
        SCOPED_TRACE(method);
        rain.system.setDrawMethod(method);
        loadRotatedView();
        float before[16], after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        rain.system.draw();
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

// Eye coordinates of a window position under the orthographic projection below.
const float viewHalfSize = 8.0f;
float eyeFromWindow(float window) {
    return (window / (testWindowSize / 2.0f) - 1.0f) * viewHalfSize;
}

TEST(Draw, MethodTwoQuadFacesTheCameraAtTheParticle) {
    Rain rain;
    const float state[6] = {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f};
    I::place(rain.system, 42, state);
    rain.system.setDrawMethod(2);

    glViewport(0, 0, testWindowSize, testWindowSize);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-viewHalfSize, viewHalfSize, -viewHalfSize, viewHalfSize, 0.0, 100.0);
    loadRotatedView();
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const double centre[2] = {m[0] * 1.0 + m[4] * 2.0 + m[8] * 3.0 + m[12],
                              m[1] * 1.0 + m[5] * 2.0 + m[9] * 3.0 + m[13]};

    // The feedback mode returns each drawn triangle in window coordinates.
    std::vector<float> feedback(256);
    glFeedbackBuffer((GLsizei)feedback.size(), GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    rain.system.draw();
    GLint used = glRenderMode(GL_RENDER);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    std::vector<float> xs, ys, zs;
    for (GLint k = 0; k < used;) {
        ASSERT_EQ(feedback[k], (float)GL_POLYGON_TOKEN);
        int vertices = (int)feedback[k + 1];
        k += 2;
        for (int v = 0; v < vertices; v++, k += 3) {
            xs.push_back(eyeFromWindow(feedback[k]));
            ys.push_back(eyeFromWindow(feedback[k + 1]));
            zs.push_back(feedback[k + 2]);
        }
    }
    ASSERT_EQ(xs.size(), 6u) << "two triangles";
    const double tolerance = 1e-4;
    for (size_t v = 0; v < xs.size(); v++) {
        SCOPED_TRACE(v);
        // Every corner lies 0.1 from the centre along both view axes.
        EXPECT_NEAR(std::fabs(xs[v] - centre[0]), 0.1, tolerance);
        EXPECT_NEAR(std::fabs(ys[v] - centre[1]), 0.1, tolerance);
        EXPECT_NEAR(zs[v], zs[0], 1e-6) << "the quad lies in the view plane";
    }
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()) - *std::min_element(xs.begin(), xs.end()),
                0.2, tolerance);
    EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()) - *std::min_element(ys.begin(), ys.end()),
                0.2, tolerance);
}

void setOtherState() {
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    glShadeModel(GL_FLAT);
    glColor3f(0.5f, 0.25f, 0.0f);
    glBlendFunc(GL_ONE, GL_ZERO);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPointSize(1.0f);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, grey);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_POINT_SPRITE);
}

void expectFloats(GLenum name, std::vector<float> expected) {
    float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(name, value);
    for (size_t k = 0; k < expected.size(); k++)
        EXPECT_FLOAT_EQ(value[k], expected[k])
            << "state 0x" << std::hex << name << " [" << k << "]";
}

void expectInt(GLenum name, GLint expected) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    EXPECT_EQ(value, expected) << "state 0x" << std::hex << name;
}

void expectCommonState() {
    expectInt(GL_SHADE_MODEL, GL_SMOOTH);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE));
    expectInt(GL_BLEND_SRC, GL_SRC_ALPHA);
    expectInt(GL_BLEND_DST, GL_ONE_MINUS_SRC_ALPHA);
}

TEST(Draw, MethodsLeaveTheirStateInForce) {
    Rain rain;
    rain.system.update(10.0);
    loadRotatedView();

    setOtherState();
    rain.system.setDrawMethod(1);
    rain.system.draw();
    {
        SCOPED_TRACE("method 1");
        expectCommonState();
        const struct {
            GLenum name;
            std::vector<float> value;
        } material[] = {{GL_DIFFUSE, {0.2f, 0.8f, 1.0f, 0.1f}},
                        {GL_AMBIENT, {0.2f, 0.8f, 1.0f, 0.1f}},
                        {GL_SPECULAR, {1.0f, 1.0f, 1.0f, 0.1f}},
                        {GL_SHININESS, {10.0f}}};
        for (const auto& m : material) {
            float value[4];
            glGetMaterialfv(GL_FRONT, m.name, value);
            for (size_t k = 0; k < m.value.size(); k++)
                EXPECT_FLOAT_EQ(value[k], m.value[k]) << "material 0x" << std::hex << m.name;
        }
        expectFloats(GL_CURRENT_COLOR, {0.5f, 0.25f, 0.0f});
    }

    for (int method : {2, 3}) {
        SCOPED_TRACE(method);
        setOtherState();
        rain.system.setDrawMethod(method);
        rain.system.draw();
        expectCommonState();
        expectFloats(GL_CURRENT_COLOR, {1.0f, 1.0f, 1.0f});
        expectInt(GL_TEXTURE_BINDING_2D, (GLint)rain.texture);
    }

    SCOPED_TRACE("method 3 point parameters");
    expectFloats(GL_POINT_SIZE, {12.0f});
    expectFloats(GL_POINT_DISTANCE_ATTENUATION, {1.0f, 0.0f, 0.01f});
    expectFloats(GL_POINT_FADE_THRESHOLD_SIZE, {1.0f});
    expectFloats(GL_POINT_SIZE_MIN, {1.0f});
    expectFloats(GL_POINT_SIZE_MAX, {32.0f});
    expectInt(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    GLint replace = GL_FALSE;
    glGetTexEnviv(GL_POINT_SPRITE, GL_COORD_REPLACE, &replace);
    EXPECT_EQ(replace, GL_TRUE);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

} // namespace
