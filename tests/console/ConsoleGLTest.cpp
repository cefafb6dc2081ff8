// What the commands do in a real GL context: the trackball's rotation as
// the state line prints it, uniforms set by name on every type and refused
// in every way, kept across rebuilds and cleared, and the overlay.
#include "GLTest.h"
#include "ParticleSystem.h"
#include "Trackball.h"
#include "options/Commands.h"
#include "options/StateLine.h"
#include "overlay/Overlay.h"
#include "shaderdev.h"
#include "workbench/Uniforms.h"
#include "workbench/Verbs.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Matrix = std::array<float, 16>;

Matrix rotated(float angle, float x, float y, float z) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(angle, x, y, z);
    Matrix m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    glPopMatrix();
    return m;
}

float largestDifference(const Matrix& a, const Matrix& b) {
    float largest = 0.0f;
    for (int i = 0; i < 16; i++)
        largest = std::max(largest, std::fabs(a[i] - b[i]));
    return largest;
}

// The rotation read from a matrix makes that matrix again through glRotatef,
// at every angle, the half turns (where the axis comes from the diagonal)
// and no turn at all included.
TEST(RotationTest, AngleAndAxisMakeTheMatrixAgain) {
    const std::array<float, 4> rotations[] = {
        {0, 0, 0, 1},
        {0.001f, 0, 0, 1},
        {30, 1, 0.5f, 0},
        {90, 1, 0, 0},
        {-90, 0, 1, 0},
        {62, -0.86f, 0.23f, 0.45f},
        {-120, 1, 1, 1},
        {179.5f, 0.2f, 1, -0.3f},
        {180, 1, 0, 0},
        {180, 0, 1, 0},
        {180, 0, 0, 1},
        {180, 1, -1, 0},
        {180, 0.3f, 0.4f, -0.5f},
        {270, 0, 0, 1},
        {359, 1, 2, 3},
    };
    for (const auto& r : rotations) {
        SCOPED_TRACE(::testing::Message()
                     << r[0] << " about " << r[1] << "," << r[2] << "," << r[3]);
        Matrix m = rotated(r[0], r[1], r[2], r[3]);
        double found[4];
        rotationOf(m.data(), found);
        EXPECT_GE(found[0], 0.0);
        EXPECT_LE(found[0], 180.0);
        EXPECT_EQ(std::max({std::fabs(found[1]), std::fabs(found[2]), std::fabs(found[3])}), 1.0);
        Matrix again = rotated((float)found[0], (float)found[1], (float)found[2], (float)found[3]);
        EXPECT_LT(largestDifference(m, again), 2e-6f);
    }
}

// The axis snaps leave exact permutations: read back as whole turns about
// the diagonal.
TEST(RotationTest, TheSnapsReadAsThirdTurns) {
    CTrackball trackball;
    trackball.tbInit(0);
    const std::pair<int, std::array<double, 4>> snaps[] = {
        {'x', {120, -1, -1, -1}}, {'y', {120, 1, 1, 1}}, {'z', {0, 0, 0, 1}}};
    for (const auto& snap : snaps) {
        trackball.tbKeyboard(snap.first);
        double found[4];
        rotationOf(trackball.tbGetTransform(), found);
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(found[i], snap.second[i], 1e-5) << (char)snap.first;
    }
}

const char* const vertexSource = "void main() { gl_Position = ftransform(); }";
// Every kind of uniform, each one used so that the GL keeps it.
const char* const fragmentSource = R"(
uniform float f; uniform vec2 v2; uniform vec3 v3; uniform vec4 v4; uniform int n;
uniform ivec2 iv; uniform bool b; uniform float arr[3]; uniform mat4 m;
uniform sampler2D colourMap; uniform float heightScale;
void main() {
    float sum = f + v2.y + v3.z + v4.w + float(n) + float(iv.x) + (b ? 1.0 : 0.0) + arr[2]
        + m[1][1] + heightScale;
    gl_FragColor = vec4(sum) * texture2D(colourMap, vec2(0.5));
}
)";
const char* const withoutV2 = R"(
uniform float f; uniform vec3 v3;
void main() { gl_FragColor = vec4(f + v3.x); }
)";

void build(int k, const char* fragment) {
    testing::internal::CaptureStdout();
    shaders[k].loadVertexShaderFromString(vertexSource);
    shaders[k].loadFragmentShaderFromString(fragment);
    shaders[k].compileAndLink();
    testing::internal::GetCapturedStdout();
}

std::vector<float> valueOf(int k, const char* name, int count) {
    GLuint program = shaders[k].getHandle();
    std::vector<float> value(16, -99.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), value.data());
    value.resize(count);
    return value;
}

UniformValues values(const std::string& text) {
    std::string name;
    UniformValues read;
    EXPECT_EQ(readUniformAssignment("x=" + text, name, read), "");
    return read;
}

UniformValues none() {
    return UniformValues();
}

// The shell's state as the verbs and the state line read it.
float fieldOfView = 45.0f;
float light[4] = {4.0f, 0.0f, 5.0f, 1.0f};
bool orbit = false, animation = true, projection = false;
CTrackball ball;
ParticleSystem rain;

class UniformsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        testing::internal::CaptureStdout();
        loadResources();
        testing::internal::GetCapturedStdout();
        keepUniformSettings();
        ball.tbInit(0);
        handViewState({&fieldOfView, light, &orbit, &animation, &ball, &rain, &projection, [] {}});
    }

    void SetUp() override {
        build(0, fragmentSource);
        build(1, fragmentSource);
        selectShader(1);
    }

    void TearDown() override {
        for (int k : {1, 2}) {
            selectShader(k);
            for (const std::string& assignment : uniformAssignments())
                setUniform(assignment.substr(0, assignment.find('=')), none());
        }
        selectShader(1);
        setDepth(0.04f);
    }
};

TEST_F(UniformsTest, EachSettableTypeTakesItsValues) {
    EXPECT_EQ(setUniform("f", values("0.5")), "");
    EXPECT_EQ(setUniform("v2", values("1,-2")), "");
    EXPECT_EQ(setUniform("v3", values("1,2,3")), "");
    EXPECT_EQ(setUniform("v4", values("0.25,0.5,0.75,1")), "");
    EXPECT_EQ(setUniform("n", values("-7")), "");
    EXPECT_EQ(valueOf(0, "f", 1), (std::vector<float>{0.5f}));
    EXPECT_EQ(valueOf(0, "v2", 2), (std::vector<float>{1, -2}));
    EXPECT_EQ(valueOf(0, "v3", 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(valueOf(0, "v4", 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    GLint n = 0;
    glGetUniformiv(shaders[0].getHandle(), glGetUniformLocation(shaders[0].getHandle(), "n"), &n);
    EXPECT_EQ(n, -7);
    EXPECT_EQ(uniformAssignments(), (std::vector<std::string>{"f=0.5", "v2=1,-2", "v3=1,2,3",
                                                              "v4=0.25,0.5,0.75,1", "n=-7"}));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(UniformsTest, EachMisfitIsRefusedAndChangesNothing) {
    ASSERT_EQ(setUniform("f", values("0.5")), "");
    const std::string before = describeUniforms();
    const struct {
        const char* name;
        UniformValues values;
        const char* message;
    } misfits[] = {
        {"nope", values("1"), "program 1 has no active uniform 'nope' ('uniforms' lists them)"},
        {"gl_ModelViewMatrix", values("1"),
         "program 1 has no active uniform 'gl_ModelViewMatrix' ('uniforms' lists them)"},
        {"f", values("1,2"), "'f' is a float: it takes 1 number, not 2"},
        {"v3", values("1"), "'v3' is a vec3: it takes 3 numbers, not 1"},
        {"v4", values("1,2,3"), "'v4' is a vec4: it takes 4 numbers, not 3"},
        {"n", values("1.5"), "'n' is an int: '1.5' is not a whole number"},
        {"n", values("3000000000"), "'n' is an int: '3000000000' is not a whole number"},
        {"iv", values("1,2"),
         "'iv' is an ivec2; float, vec2, vec3, vec4 and int uniforms can be set"},
        {"b", values("1"), "'b' is a bool; float, vec2, vec3, vec4 and int uniforms can be set"},
        {"m", values("1"), "'m' is a mat4; float, vec2, vec3, vec4 and int uniforms can be set"},
        {"colourMap", values("1"),
         "'colourMap' is a sampler2D; float, vec2, vec3, vec4 and int uniforms can be set"},
        {"arr[0]", values("1"), "'arr[0]' is an array of 3; only single values can be set"},
        {"v2", none(), "'v2' of program 1 is not set"},
    };
    for (const auto& misfit : misfits) {
        EXPECT_EQ(setUniform(misfit.name, misfit.values), misfit.message) << misfit.name;
        EXPECT_EQ(describeUniforms(), before) << misfit.name;
    }
    EXPECT_EQ(uniformAssignments(), (std::vector<std::string>{"f=0.5"}));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(UniformsTest, TheListShowsEveryActiveUniformWithItsValue) {
    ASSERT_EQ(setUniform("v3", values("1,2.5,3")), "");
    EXPECT_EQ(describeUniforms(),
              "uniforms: arr[0] float[3] 0; b bool 0; colourMap sampler2D 0; f float 0; "
              "heightScale float 0.04; iv ivec2 0,0; m mat4 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0; "
              "n int 0; v2 vec2 0,0; v3 vec3 1,2.5,3 (set); v4 vec4 0,0,0,0");
    // Compiled, but not linked: no program is left.
    build(0, "void undefined(); void main() { undefined(); }");
    EXPECT_EQ(describeUniforms(), "uniforms: none (program 1 is not built)");
    EXPECT_EQ(setUniform("f", values("1")), "program 1 is not built: it has no uniforms");
    // What was set can still be cleared.
    EXPECT_EQ(setUniform("v3", none()), "");
    EXPECT_TRUE(uniformAssignments().empty());
}

// A rebuild starts the program from its initial values; the settings are
// written again, and clearing one gives the new build's value back.
TEST_F(UniformsTest, SettingsOutliveRebuildsUntilCleared) {
    ASSERT_EQ(setUniform("f", values("0.5")), "");
    GLuint first = shaders[0].getHandle();
    build(0, fragmentSource);
    ASSERT_NE(shaders[0].getHandle(), first);
    EXPECT_EQ(valueOf(0, "f", 1), (std::vector<float>{0.0f}));
    updateSelectedShader();
    EXPECT_EQ(valueOf(0, "f", 1), (std::vector<float>{0.5f}));
    EXPECT_EQ(setUniform("f", none()), "");
    EXPECT_EQ(valueOf(0, "f", 1), (std::vector<float>{0.0f}));
    EXPECT_TRUE(uniformAssignments().empty());
}

// A save that drops the uniform keeps the setting for the save that brings
// it back.
TEST_F(UniformsTest, ASettingWaitsForABuildThatHasItsUniform) {
    ASSERT_EQ(setUniform("v2", values("3,4")), "");
    build(0, withoutV2);
    testing::internal::CaptureStderr();
    updateSelectedShader();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "uniform: program 1 has no vec2 'v2' now; it is set again when it has\n");
    EXPECT_EQ(uniformAssignments(), (std::vector<std::string>{"v2=3,4"}));
    build(0, fragmentSource);
    updateSelectedShader();
    EXPECT_EQ(valueOf(0, "v2", 2), (std::vector<float>{3, 4}));
}

// The workbench writes heightScale on every selection; a setting of it wins,
// and clearing it gives back the set's depth as it is now.
TEST_F(UniformsTest, ASettingOfTheWorkbenchsOwnUniformWins) {
    ASSERT_EQ(setUniform("heightScale", values("0.3")), "");
    setDepth(0.2f);
    EXPECT_EQ(valueOf(0, "heightScale", 1), (std::vector<float>{0.3f}));
    selectShader(9);
    EXPECT_EQ(valueOf(0, "heightScale", 1), (std::vector<float>{0.3f}));
    EXPECT_EQ(setUniform("heightScale", none()), "");
    EXPECT_EQ(valueOf(0, "heightScale", 1), (std::vector<float>{0.2f}));
}

// Clearing gives back what the program held before the setting, also after
// the program's uniforms were written again (a selection, a reload): not the
// setting's own value, which a rewrite leaves in place.
TEST_F(UniformsTest, ClearingAfterARewriteGivesBackTheValueBefore) {
    ASSERT_EQ(setUniform("f", values("0.5")), "");
    for (int rewrite = 0; rewrite < 3; rewrite++)
        updateSelectedShader();
    selectShader(2);
    selectShader(1);
    EXPECT_EQ(valueOf(0, "f", 1), (std::vector<float>{0.5f}));
    EXPECT_EQ(setUniform("f", none()), "");
    EXPECT_EQ(valueOf(0, "f", 1), (std::vector<float>{0.0f}));
}

// A depth set to the setting's own value between: clearing gives the depth.
TEST_F(UniformsTest, ClearingAWorkbenchUniformGivesTheDepthAsItIsNow) {
    ASSERT_EQ(setUniform("heightScale", values("0.3")), "");
    setDepth(0.3f);
    EXPECT_EQ(setUniform("heightScale", none()), "");
    EXPECT_EQ(valueOf(0, "heightScale", 1), (std::vector<float>{0.3f}));
    setDepth(0.2f);
    EXPECT_EQ(valueOf(0, "heightScale", 1), (std::vector<float>{0.2f}));
}

// The state line shows the left side's settings of a comparison, and the
// overlay, so that it starts the program showing both.
TEST_F(UniformsTest, TheStateLineHoldsTheLeftSidesSettingsAndTheOverlay) {
    compareEffects(2, 1);
    ASSERT_EQ(setUniformOf(2, "f", values("0.25")), "");
    ASSERT_EQ(setUniform("f", values("0.75")), "");
    setOverlay(true);
    std::string line = stateLine();
    setOverlay(false);
    endComparison();
    EXPECT_NE(line.find(" --compare 2,1 "), std::string::npos) << line;
    EXPECT_NE(line.find(" --uniform f=0.75"), std::string::npos) << line;
    EXPECT_NE(line.find(" --uniform 2:f=0.25"), std::string::npos) << line;
    EXPECT_NE(line.find(" --overlay"), std::string::npos) << line;
    setUniformOf(2, "f", none());
}

// Settings belong to the program that was selected.
TEST_F(UniformsTest, EachProgramHasItsOwnSettings) {
    ASSERT_EQ(setUniform("f", values("0.5")), "");
    selectShader(2);
    EXPECT_TRUE(uniformAssignments().empty());
    EXPECT_EQ(valueOf(1, "f", 1), (std::vector<float>{0.0f}));
    ASSERT_EQ(setUniform("f", values("0.75")), "");
    selectShader(1);
    EXPECT_EQ(valueOf(0, "f", 1), (std::vector<float>{0.5f}));
    EXPECT_EQ(valueOf(1, "f", 1), (std::vector<float>{0.75f}));
}

TEST(ReliefTest, TheKeysStepByATenthAndBack) {
    selectShader(9);
    setDepth(0.04f);
    stepDepth(true);
    EXPECT_FLOAT_EQ(textures_param[0][0], 0.044f);
    stepDepth(false);
    EXPECT_EQ(textures_param[0][0], 0.04f);
    setDepth(0.95f);
    stepDepth(true);
    EXPECT_EQ(textures_param[0][0], 1.0f);
    setDepth(0.04f);
}

// As many steps back as forth give the depth they started from, bit for
// bit, however many: the state line and the overlay then show it as it was.
TEST(ReliefTest, StepsBackGiveTheDepthBackExactly) {
    selectShader(9);
    for (float start : {0.04f, 0.23f, 0.1f}) {
        for (int steps : {1, 5, 12}) {
            setDepth(start);
            for (int i = 0; i < steps; i++)
                stepDepth(true);
            for (int i = 0; i < steps; i++)
                stepDepth(false);
            EXPECT_EQ(textures_param[0][0], start) << steps << " steps from " << start;
        }
    }
    // From the deepest, a step back is a tenth back from it.
    setDepth(0.95f);
    stepDepth(true);
    stepDepth(false);
    EXPECT_FLOAT_EQ(textures_param[0][0], 1.0f / 1.1f);
    setDepth(0.04f);
}

// The overlay's words: the effect, the set's parameters, the rate, and the
// first error while a program does not build.
TEST(OverlayTest, LinesSayWhatIsShown) {
    testing::internal::CaptureStdout();
    loadResources();
    testing::internal::GetCapturedStdout();
    selectShader(7);
    selectShader(0);
    EXPECT_EQ(overlayLines(62.46f),
              (std::vector<std::string>{"7 Parallax occlusion mapping",
                                        "set 2  depth 0.1  bias -0.1", "62.5 fps"}));
    build(2, "void main() { gl_FragColor = vec4(undeclared); }");
    std::vector<std::string> lines = overlayLines(0.0f);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].rfind("shaders/shader3.frag:", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find("error"), std::string::npos) << lines[3];
    testing::internal::CaptureStdout();
    loadShaders();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(overlayLines(0.0f).size(), 3u);
    selectShader(9);
    selectShader(1);
}

GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

std::vector<unsigned char> frame() {
    std::vector<unsigned char> pixels(testWindowSize * testWindowSize * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, testWindowSize, testWindowSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Off, the overlay leaves the frame alone; on, it draws white text in the
// top left corner right of the meter and puts back what the meter leaves.
TEST(OverlayTest, DrawsInItsCornerOnlyWhenShown) {
    // Built, so that no error line makes the text taller.
    testing::internal::CaptureStdout();
    loadResources();
    testing::internal::GetCapturedStdout();
    glViewport(0, 0, testWindowSize, testWindowSize);
    glClearColor(0.0f, 0.0f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<unsigned char> before = frame();
    drawOverlay(10.0f);
    EXPECT_EQ(frame(), before);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    glEnable(GL_DEPTH_TEST);
    setOverlayShown(true);
    drawOverlay(10.0f);
    setOverlayShown(false);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_EQ(modelview[12], 1.0f);
    EXPECT_EQ(modelview[14], 3.0f);

    std::vector<unsigned char> after = frame();
    int white = 0;
    for (int y = 0; y < testWindowSize; y++)
        for (int x = 0; x < testWindowSize; x++) {
            const unsigned char* p = &after[(y * testWindowSize + x) * 3];
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
                white++;
                // Rows count from the bottom here: the text sits in the top half.
                EXPECT_GE(x, testWindowSize * 12 / 100);
                EXPECT_GE(y, testWindowSize / 2);
            }
        }
    EXPECT_GT(white, 50);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

} // namespace
