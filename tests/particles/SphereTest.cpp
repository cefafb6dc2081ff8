// The rain's own sphere against GLUT's: the same pixels, lit, for the rain's
// 16 by 16 and for other divisions, so that a context without GLUT draws
// the spheres that a window does.
#include "GLTest.h"
#include "platform/SolidSphere.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<GLubyte> drawnBy(void (*sphere)(double, int, int), double radius, int slices,
                             int stacks) {
    glViewport(0, 0, testWindowSize, testWindowSize);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -2.0, 2.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Turned, so that the poles and the seam of the slices show.
    glRotatef(60.0f, 1.0f, 0.3f, 0.0f);
    const GLfloat light[4] = {0.5f, 1.0f, 2.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    sphere(radius, slices, stacks);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    std::vector<GLubyte> pixels(testWindowSize * testWindowSize * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, testWindowSize, testWindowSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}

void glutSphere(double radius, int slices, int stacks) {
    glutSolidSphere(radius, slices, stacks);
}

struct Divisions {
    double radius;
    int slices, stacks;
};

TEST(SolidSphereTest, DrawsTheSamePixelsAsGlut) {
    for (const Divisions& d : {Divisions{0.9, 16, 16}, Divisions{0.1 * 9.0, 16, 16},
                               Divisions{0.7, 7, 5}, Divisions{0.95, 3, 2}}) {
        SCOPED_TRACE(testing::Message() << d.radius << " " << d.slices << "x" << d.stacks);
        std::vector<GLubyte> glut = drawnBy(glutSphere, d.radius, d.slices, d.stacks);
        std::vector<GLubyte> own = drawnBy(drawSolidSphere, d.radius, d.slices, d.stacks);
        int lit = 0;
        for (GLubyte v : glut)
            lit += v != 0;
        EXPECT_GT(lit, 1000) << "the sphere was not drawn";
        EXPECT_TRUE(own == glut);
    }
}

TEST(SolidSphereTest, TheRainsSphereHasGlutsVertices) {
    // At the rain's radius the pictures are too small to tell: compare what
    // reaches the GL, caught in feedback mode (transformed and lit vertices).
    auto feedback = [](void (*sphere)(double, int, int)) {
        std::vector<GLfloat> buffer(1 << 16);
        glFeedbackBuffer((GLsizei)buffer.size(), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glScalef(8.0f, 8.0f, 8.0f);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        sphere(0.1, 16, 16);
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHTING);
        buffer.resize(glRenderMode(GL_RENDER));
        return buffer;
    };
    std::vector<GLfloat> glut = feedback(glutSphere);
    EXPECT_FALSE(glut.empty());
    EXPECT_TRUE(feedback(drawSolidSphere) == glut);
}

} // namespace
