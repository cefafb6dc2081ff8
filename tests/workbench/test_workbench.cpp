// The workbench in a real GL context: the shipped shaders build cleanly, the
// selection table and the uniforms it writes, the test surface's GL state,
// and nothing at all before the resources are loaded.

#include "GLTest.h"
#include "shaderdev.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

struct ShaderInspector {
    static GLuint vertexHandle(const Shader& s) { return s._vertexHandle; }
    static GLuint fragmentHandle(const Shader& s) { return s._fragmentHandle; }
};

namespace {

const char* const uniformNames[4] = {"colourMap", "normalMap", "perspectiveBias", "heightScale"};

// What the uniforms of one program hold: the GL's initial zeros until it is
// written, then the samplers 0 and 1 and the parameters of one texture set.
struct Uniforms {
    int colourMap, normalMap;
    float perspectiveBias, heightScale;
};

Uniforms expectedFor(int set) {
    if (set < 0)
        return {0, 0, 0.0f, 0.0f};
    return {0, 1, textures_param[set][1], textures_param[set][0]};
}

void expectUniforms(int program, const Uniforms& want, const std::string& when) {
    GLuint handle = shaders[program].getHandle();
    for (int u = 0; u < 4; u++) {
        GLint location = glGetUniformLocation(handle, uniformNames[u]);
        if (location < 0)
            continue; // the program does not declare it
        SCOPED_TRACE(when + ", program " + std::to_string(program) + ", " + uniformNames[u]);
        if (u < 2) {
            GLint value = -1;
            glGetUniformiv(handle, location, &value);
            EXPECT_EQ(value, u == 0 ? want.colourMap : want.normalMap);
        } else {
            GLfloat value = -1.0f;
            glGetUniformfv(handle, location, &value);
            EXPECT_EQ(value, u == 2 ? want.perspectiveBias : want.heightScale);
        }
    }
}

GLint logLength(GLuint object, bool program) {
    GLint length = -1;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    return length;
}

void loadQuietly() {
    testing::internal::CaptureStdout();
    loadResources();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// GL state that differs from both the GL's defaults and what drawShader
// leaves, so that any call of the workbench's would show in it.
struct Sentinel {
    GLuint textures[2] = {0, 0};
    GLuint program = 0;
    static constexpr GLfloat colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    static constexpr GLfloat normal[3] = {1.0f, 0.0f, 0.0f};
    static constexpr GLfloat texCoord[4] = {0.5f, 0.25f, 0.0f, 1.0f};
    static constexpr GLubyte cleared[3] = {51, 102, 153};

    Sentinel() {
        glGenTextures(2, textures);
        const char* source = "void main() { gl_FragColor = vec4(1.0); }";
        GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(fragment, 1, &source, nullptr);
        glCompileShader(fragment);
        program = glCreateProgram();
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glDeleteShader(fragment);

        glClearColor(cleared[0] / 255.0f, cleared[1] / 255.0f, cleared[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int unit = 0; unit < 2; unit++) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, textures[unit]);
        }
        glActiveTexture(GL_TEXTURE2);
        glUseProgram(program);
        glColor4fv(colour);
        glNormal3fv(normal);
        glMultiTexCoord4fv(GL_TEXTURE0, texCoord);
    }

    void expectUnchanged() const {
        GLint value = -1;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
        EXPECT_EQ(value, GL_TEXTURE2);
        glGetIntegerv(GL_CURRENT_PROGRAM, &value);
        EXPECT_EQ(value, (GLint)program);
        for (int unit = 0; unit < 2; unit++) {
            SCOPED_TRACE("texture unit " + std::to_string(unit));
            glActiveTexture(GL_TEXTURE0 + unit);
            EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
            EXPECT_EQ(value, (GLint)textures[unit]);
        }
        glActiveTexture(GL_TEXTURE0);
        GLfloat now[4];
        glGetFloatv(GL_CURRENT_COLOR, now);
        EXPECT_TRUE(std::equal(now, now + 4, colour)) << "the current colour changed";
        glGetFloatv(GL_CURRENT_NORMAL, now);
        EXPECT_TRUE(std::equal(now, now + 3, normal)) << "the current normal changed";
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, now);
        EXPECT_TRUE(std::equal(now, now + 4, texCoord)) << "the texture coordinate changed";
        GLubyte pixel[3];
        glReadPixels(testWindowSize / 2, testWindowSize / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
        EXPECT_TRUE(std::equal(pixel, pixel + 3, cleared)) << "something was drawn";
    }

    ~Sentinel() {
        for (int unit = 1; unit >= 0; unit--) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glDisable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glUseProgram(0);
        glDeleteProgram(program);
        glDeleteTextures(2, textures);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glMultiTexCoord4f(GL_TEXTURE0, 0.0f, 0.0f, 0.0f, 1.0f);
    }
};

// Until the resources are loaded the workbench makes no GL call at all. The
// two glFinish calls bracket the stretch for the trace that
// nothing-before-loading.sh records of this test; in the test itself, GL
// state that any of the calls would change stays as it was set.
TEST(Workbench, NothingBeforeLoading) {
    Sentinel sentinel;
    ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    glFinish();
    updateSelectedShader();
    drawShader();
    selectShader(3);
    selectShader(0);
    drawShader();
    glFinish();

    EXPECT_EQ(selectedShader, 2);
    EXPECT_EQ(selectedTex, 1);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    sentinel.expectUnchanged();
}

TEST(Workbench, ShippedShadersBuildWithEmptyLogs) {
    loadQuietly();
    for (int k = 0; k < 8; k++) {
        SCOPED_TRACE("program " + std::to_string(k + 1));
        const Shader& s = shaders[k];
        ASSERT_NE(s.getHandle(), 0u);
        GLint status = 0;
        glGetProgramiv(s.getHandle(), GL_LINK_STATUS, &status);
        EXPECT_EQ(status, GL_TRUE);
        // A log of length 0 or 1 (the NUL alone) is empty: no warning at all.
        EXPECT_LE(logLength(ShaderInspector::vertexHandle(s), false), 1);
        EXPECT_LE(logLength(ShaderInspector::fragmentHandle(s), false), 1);
        EXPECT_LE(logLength(s.getHandle(), true), 1);
    }
    for (int set = 0; set < 2; set++) {
        EXPECT_GT(textures[set][0], 0);
        EXPECT_GT(textures[set][1], 0);
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// Every argument from -1 to 10 in a walk that visits both texture sets with
// several programs; after each step the selection, the active program's
// uniforms and every other program's last values are checked.
TEST(Workbench, SelectionTableAndUniforms) {
    loadQuietly();
    struct Step {
        int argument, tex, shader;
    };
    const Step walk[] = {
        {10, 0, 0}, {3, 0, 2}, {0, 1, 2}, {0, 1, 2},  {4, 1, 3}, {-1, 1, 3},
        {9, 0, 3},  {1, 0, 0}, {2, 0, 1}, {5, 0, 4},  {6, 0, 5}, {0, 1, 5},
        {7, 1, 6},  {8, 1, 7}, {9, 0, 7}, {11, 0, 7}, {3, 0, 2},
    };
    int lastSet[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    for (int k = 0; k < 8; k++)
        expectUniforms(k, expectedFor(-1), "after loading");

    for (const Step& step : walk) {
        selectShader(step.argument);
        std::string when = "after selectShader(" + std::to_string(step.argument) + ")";
        SCOPED_TRACE(when);
        ASSERT_EQ(selectedTex, step.tex);
        ASSERT_EQ(selectedShader, step.shader);
        lastSet[selectedShader] = selectedTex;
        for (int k = 0; k < 8; k++)
            expectUniforms(k, expectedFor(lastSet[k]), when);
    }
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// A reload writes the uniforms of the active program only: the rebuilt
// others start again from the GL's zeros.
TEST(Workbench, ReloadWritesTheActiveProgramOnly) {
    loadQuietly();
    selectShader(0);
    selectShader(5);
    selectShader(7);
    testing::internal::CaptureStdout();
    loadShaders();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int k = 0; k < 8; k++)
        expectUniforms(k, expectedFor(k == 6 ? 1 : -1), "after the reload");
}

void expectStateAfterDraw(int set) {
    GLint active = 0, program = -1, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    for (int unit = 0; unit < 2; unit++) {
        glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "unit " << unit;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, textures[set][unit]) << "unit " << unit;
    }
    glActiveTexture(GL_TEXTURE0);
    // No program may leave an error behind: one without the attributes
    // (program 1 declares neither) must not be asked to set them.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(Workbench, DrawLeavesUnitZeroActiveTexturingOffNoProgram) {
    loadQuietly();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    for (int set = 0; set < 2; set++) {
        selectShader(set == 0 ? 9 : 0);
        for (int k = 1; k <= 8; k++) {
            SCOPED_TRACE("set " + std::to_string(set) + ", program " + std::to_string(k));
            selectShader(k);
            drawShader();
            expectStateAfterDraw(set);
        }
    }
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

// A program whose link failed has no handle; drawing with it must not ask
// program 0 for its attributes.
TEST(Workbench, DrawWithAnUnlinkedProgramLeavesNoError) {
    loadQuietly();
    Shader& broken = shaders[3];
    broken.loadVertexShaderFromString("void main() { gl_Position = ftransform(); }");
    broken.loadFragmentShaderFromString(
        "varying vec3 neverWritten; void main() { gl_FragColor = vec4(neverWritten, 1.0); }");
    testing::internal::CaptureStdout();
    broken.compileAndLink();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(broken.getHandle(), 0u) << out;
    ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    selectShader(4);
    drawShader();
    expectStateAfterDraw(0);
}

} // namespace
