// The panel in a real GL context, drawn by the program's own frame: it
// leaves the GL state as the frame without it leaves it, and the next
// frame's scene is the one it would be without the panel.
#include "GLTest.h"
#include "main.h"
#include "platform/FrameReadback.h"
#include "shaderdev.h"
#include "workbench/Verbs.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

// What a frame leaves that the next one, or a unit drawn after it, reads.
struct FrameState {
    std::array<float, 4> colour;
    std::array<float, 16> modelview, projection;
    std::array<GLint, 4> viewport;
    std::array<GLint, 2> polygonMode;
    GLint matrixMode, activeTexture, texture, program, blendSource, blendDestination, texEnv,
        shadeModel, unpackRowLength;
    std::vector<GLboolean> enabled;

    bool operator==(const FrameState& o) const {
        return colour == o.colour && modelview == o.modelview && projection == o.projection &&
               viewport == o.viewport && polygonMode == o.polygonMode &&
               matrixMode == o.matrixMode && activeTexture == o.activeTexture &&
               texture == o.texture && program == o.program && blendSource == o.blendSource &&
               blendDestination == o.blendDestination && texEnv == o.texEnv &&
               shadeModel == o.shadeModel && unpackRowLength == o.unpackRowLength &&
               enabled == o.enabled;
    }
};

const GLenum capabilities[] = {
    GL_BLEND,        GL_DEPTH_TEST,  GL_SCISSOR_TEST,        GL_CULL_FACE,
    GL_LIGHTING,     GL_LIGHT0,      GL_COLOR_MATERIAL,      GL_TEXTURE_2D,
    GL_STENCIL_TEST, GL_ALPHA_TEST,  GL_POINT_SPRITE,        GL_VERTEX_ARRAY,
    GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_VERTEX_PROGRAM_POINT_SIZE,
};

FrameState frameState() {
    FrameState s;
    glGetFloatv(GL_CURRENT_COLOR, s.colour.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview.data());
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection.data());
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    glGetIntegerv(GL_POLYGON_MODE, s.polygonMode.data());
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSource);
    glGetIntegerv(GL_BLEND_DST, &s.blendDestination);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.texEnv);
    glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &s.unpackRowLength);
    for (GLenum capability : capabilities)
        s.enabled.push_back(glIsEnabled(capability));
    return s;
}

class PanelGLTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        init(testWindowSize, testWindowSize);
        reshape(testWindowSize, testWindowSize);
    }
    void TearDown() override { setPanel(false); }

    // A frame whose meter shows what the one before showed.
    static void frame() {
        oldTime = CFAbsoluteTimeGetCurrent();
        drawFrame();
    }
    static std::vector<unsigned char> pixels() {
        std::vector<unsigned char> rows;
        EXPECT_TRUE(readFrame(testWindowSize, testWindowSize, rows));
        return rows;
    }
};

// With each drawing method of the rain, which leaves its own state.
TEST_F(PanelGLTest, LeavesTheStateTheFrameLeaves) {
    for (int method = 1; method <= 3; method++) {
        pSystem.setDrawMethod(method);
        frame();
        FrameState without = frameState();
        setPanel(true);
        frame();
        FrameState with = frameState();
        setPanel(false);
        EXPECT_TRUE(with == without) << "method " << method;
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

// Left of the panel, which lies over the right edge, the frames after the
// panel's first show what they show without it.
TEST_F(PanelGLTest, TheSceneBesideItIsTheSame) {
    const int besidePanel = testWindowSize / 4; // columns; the panel is at least 32 wide
    for (int method = 1; method <= 3; method++) {
        pSystem.setDrawMethod(method);
        frame();
        std::vector<unsigned char> without = pixels();
        setPanel(true);
        frame();
        frame();
        std::vector<unsigned char> with = pixels();
        setPanel(false);
        int differing = 0;
        for (int y = 0; y < testWindowSize; y++)
            for (int x = 0; x < besidePanel * 3; x++)
                differing += with[(size_t)y * testWindowSize * 3 + x] !=
                             without[(size_t)y * testWindowSize * 3 + x];
        EXPECT_EQ(differing, 0) << "method " << method;
        EXPECT_NE(with, without) << "no panel drawn, method " << method;
    }
}

} // namespace
