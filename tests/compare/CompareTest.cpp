// The comparison in a real GL context: the divider under the right button,
// and what drawing the split surface leaves: each side's program with its
// uniforms written, the selection as it was, the GL as drawShader leaves it.
#include "compare/Compare.h"
#include "GLTest.h"
#include "shaderdev.h"
#include "workbench/Verbs.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const int left = 0, right = 2; // GLUT's buttons
const int down = 0, up = 1;

void loadOnce() {
    static bool loaded = false;
    if (!loaded) {
        testing::internal::CaptureStdout();
        loadResources();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        loaded = true;
    }
}

class CompareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loadOnce();
        glViewport(0, 0, testWindowSize, testWindowSize);
        if (comparing())
            toggleComparison();
        selectShader(9);
        selectShader(1);
    }
    void TearDown() override {
        if (comparing())
            toggleComparison();
    }
};

// The pointer's path | the divider's column in the 64-pixel viewport after it.
struct Drag {
    int button;
    int from;
    int to[2];
    int column;
};

TEST_F(CompareTest, RightButtonMovesTheDividerByTheDragWithinTheWindow) {
    const Drag drags[] = {
        {right, 10, {18, 26}, 48}, // 16 pixels to the right of the middle
        {right, 40, {20, 30}, 22}, // 10 to the left
        {right, 5, {60, 500}, 64}, // held at the right edge
        {right, 50, {0, -200}, 0}, // and at the left
        {left, 10, {30, 50}, 32},  // the trackball's button
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE("from " + std::to_string(d.from) + " to " + std::to_string(d.to[1]));
        compareEffects(4, selectedEffect());
        ASSERT_EQ(dividerColumn(testWindowSize), testWindowSize / 2);
        handleDividerButton(d.button, down, d.from);
        for (int x : d.to)
            EXPECT_EQ(dragDivider(x), d.button == right);
        handleDividerButton(d.button, up, d.to[1]);
        EXPECT_EQ(dividerColumn(testWindowSize), d.column);
        // Let go, the divider stays where it was left.
        EXPECT_FALSE(dragDivider(d.from));
        EXPECT_EQ(dividerColumn(testWindowSize), d.column);
    }
}

TEST_F(CompareTest, RightButtonOutsideAComparisonTakesNothing) {
    handleDividerButton(right, down, 10);
    EXPECT_FALSE(dragDivider(40));
    // Ending the comparison in the middle of a drag lets the divider go.
    compareEffects(4, selectedEffect());
    handleDividerButton(right, down, 10);
    toggleComparison();
    EXPECT_FALSE(dragDivider(40));
}

TEST_F(CompareTest, KeyComparesTheProgramBeforeTheSelectedOneAtTheMiddle) {
    // selected program | the one on the left
    const int pairs[][2] = {{5, 4}, {1, 0}, {0, 7}};
    for (const auto& p : pairs) {
        SCOPED_TRACE("selected " + std::to_string(p[0]));
        selectShader(p[0] + 1);
        toggleComparison();
        EXPECT_TRUE(comparing());
        EXPECT_EQ(leftEffect() - 1, p[1]);
        EXPECT_EQ(dividerColumn(testWindowSize), testWindowSize / 2);
        handleDividerButton(right, down, 10);
        dragDivider(30);
        handleDividerButton(right, up, 30);
        toggleComparison();
        EXPECT_FALSE(comparing());
    }
}

float uniformValue(int program, const char* name) {
    GLuint handle = shaders[program].getHandle();
    GLfloat value = -1.0f;
    glGetUniformfv(handle, glGetUniformLocation(handle, name), &value);
    return value;
}

TEST_F(CompareTest, EachSideGetsItsUniformsAndTheGLIsLeftAsTheSurfaceLeavesIt) {
    // Programs 4 and 6 (parallax) read heightScale; a reload leaves them at 0.
    loadShaders();
    selectShader(0); // texture set 2
    selectShader(6);
    compareEffects(4, selectedEffect());
    ASSERT_EQ(uniformValue(3, "heightScale"), 0.0f);
    const GLfloat clear[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    glClearColor(clear[0], clear[1], clear[2], clear[3]);

    drawComparison();

    EXPECT_EQ(uniformValue(3, "heightScale"), textures_param[1][0]);
    EXPECT_EQ(uniformValue(5, "heightScale"), textures_param[1][0]);
    EXPECT_EQ(selectedShader, 5);
    GLint unit = 0, program = -1;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(unit, GL_TEXTURE0);
    EXPECT_EQ(program, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    GLfloat after[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, after);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(after[i], clear[i]) << "clear colour " << i;
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace
