// The textures a material becomes, in a real GL context: unit 0 holds the
// colour and the height (16 bits where the height map has 16), unit 1 the
// normals, at the colour map's size whatever its shape, with every mipmap
// level and trilinear filtering; the set's parameters; the GL state left as
// it was.
#include "GLTest.h"
#include "materials/Material.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string folder() {
    static std::string path = [] {
        std::string pattern = (fs::temp_directory_path() / "texturetest.XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    return path;
}

std::string make(const std::string& name, const std::string& args) {
    std::string file = folder() + "/" + name;
    std::string command = "convert " + args + " '" + file + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return file;
}

GLint levelParameter(int level, GLenum name) {
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

GLint textureParameter(GLenum name) {
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

TEST(MaterialTextures, TheShadersLayoutAtTheColourMapsSize) {
    // 300 by 200: not a power of two; the height 16-bit and smaller.
    std::string colour = make("c.png", "-seed 1 -size 300x200 plasma: -depth 8 -type truecolor");
    std::string height = make("h.png", "-size 150x100 gradient: -depth 16 -type grayscale");
    MaterialOption option;
    std::string error;
    ASSERT_TRUE(readMaterialOption("colour=" + colour + ",height=" + height + ",depth=0.07", option,
                                   error));
    GLint boundBefore = 0;
    glBindTexture(GL_TEXTURE_2D, 0);
    testing::internal::CaptureStdout();
    addMaterials({option});
    loadMaterials();
    std::string said = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(materialLoaded(0)) << said;
    EXPECT_NE(said.find("height map 150x100 resampled to the colour map's 300x200"),
              std::string::npos)
        << said;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundBefore);
    EXPECT_EQ(boundBefore, 0) << "the binding is left as it was";
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);

    const int set = setOfMaterial(0);
    EXPECT_FLOAT_EQ(textures_param[set][0], 0.07f);
    EXPECT_FLOAT_EQ(textures_param[set][1], -0.035f);
    const GLenum sizes[2][4] = {
        {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE},
        {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE}};
    const GLint bits[2][4] = {{16, 16, 16, 16}, {8, 8, 8, 0}};
    for (int unit = 0; unit < 2; unit++) {
        SCOPED_TRACE("unit " + std::to_string(unit));
        ASSERT_GT(textures[set][unit], 0);
        glBindTexture(GL_TEXTURE_2D, (GLuint)textures[set][unit]);
        EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), 300);
        EXPECT_EQ(levelParameter(0, GL_TEXTURE_HEIGHT), 200);
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(levelParameter(0, sizes[unit][c]), bits[unit][c]) << c;
        // 300x200, 150x100, ... 2x1, 1x1: nine levels.
        EXPECT_EQ(levelParameter(8, GL_TEXTURE_WIDTH), 1);
        EXPECT_EQ(levelParameter(8, GL_TEXTURE_HEIGHT), 1);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    }

    // The height keeps its 16 bits: along the ramp, most heights lie between
    // two 8-bit levels (which are multiples of 257 in 16 bits).
    glBindTexture(GL_TEXTURE_2D, (GLuint)textures[set][0]);
    std::vector<unsigned short> texels(300 * 200 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_SHORT, texels.data());
    int between = 0;
    for (int y = 0; y < 200; y++)
        between += texels[((size_t)y * 300 + 10) * 4 + 3] % 257 != 0 ? 1 : 0;
    EXPECT_GT(between, 190);
    for (int x = 0; x < 300; x++)
        ASSERT_EQ(texels[(100 * 300 + x) * 4 + 3], texels[100 * 300 * 4 + 3])
            << "a vertical ramp is the same along a row";
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    fs::remove_all(folder());
}

} // namespace
