// registerImage in a real GL context: the texture's sampling settings, the
// upload of tightly packed rows, the -1 of a failed load and the GL-error report.
#include "GLTest.h"

#include "OutputCapture.h"
#include "PNGFixtures.h"
#include "shaderdev.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

std::string fixturePath(const std::string& name) {
    return testing::TempDir() + "rainwright-register-" + std::to_string(getpid()) + "-" + name +
           ".png";
}

GLint textureParameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLint environmentMode() {
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode;
}

void expectFixedSampling() {
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(environmentMode(), GL_REPLACE);
}

// Each test starts from the GL's initial state for what registerImage touches,
// with no error pending.
class RegisterImage : public testing::Test {
  protected:
    void SetUp() override {
        while (glGetError() != GL_NO_ERROR) {
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }

    // Registers a file written from the given contents; returns the result.
    int registerFile(const std::string& name, const Bytes& contents) {
        std::string path = fixturePath(name);
        EXPECT_TRUE(writeFile(path, contents));
        int result = 0;
        printed = printedBy([&] { result = registerImage(path.c_str()); });
        remove(path.c_str());
        return result;
    }

    std::string printed;
};

TEST_F(RegisterImage, RgbaImageGetsTheFixedSamplingAndRgbaFormats) {
    int name = registerFile("rgba", encodePNG({4, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA}));

    EXPECT_EQ(printed, "");
    ASSERT_GT(name, 0);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), name);
    expectFixedSampling();
    GLint format = 0, width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(format, GL_RGBA);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// Rows of 3, 9 and 15 bytes are not 4-byte aligned: the GL must read them
// tightly packed, as stored, and leave the caller's alignment in force.
class RegisterRGBWidth : public RegisterImage, public testing::WithParamInterface<int> {};

TEST_P(RegisterRGBWidth, ReadsBackExactlyAsStoredBottomRowFirst) {
    const int width = GetParam(), height = 3, callerAlignment = 2;
    glPixelStorei(GL_UNPACK_ALIGNMENT, callerAlignment);
    Bytes png = encodePNG({width, height});
    int name = registerFile("rgb" + std::to_string(width), png);

    EXPECT_EQ(printed, "");
    ASSERT_GT(name, 0);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), callerAlignment);
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, GL_RGB);

    Bytes texels((size_t)width * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    Bytes expected;
    for (int t = 0; t < height; t++) {
        for (int x = 0; x < width; x++) {
            for (int k = 0; k < 3; k++)
                expected.push_back(patternSample(x, height - 1 - t, k));
        }
    }
    EXPECT_EQ(texels, expected);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Widths, RegisterRGBWidth, testing::Values(1, 3, 4, 5),
                         [](const testing::TestParamInfo<int>& info) {
                             return "width" + std::to_string(info.param);
                         });

struct UnusableCase {
    const char* name;
    Bytes (*contents)(); // null: the file does not exist
    const char* message;
};

void PrintTo(const UnusableCase& c, std::ostream* os) {
    *os << c.name;
}

class RegisterUnusable : public RegisterImage, public testing::WithParamInterface<UnusableCase> {};

TEST_P(RegisterUnusable, ReturnsMinusOneWithAGeneratedTextureBound) {
    const UnusableCase& c = GetParam();
    int result;
    if (c.contents != nullptr) {
        result = registerFile(c.name, c.contents());
    } else {
        std::string missing = fixturePath("missing");
        printed = printedBy([&] { result = registerImage(missing.c_str()); });
    }

    EXPECT_EQ(result, -1);
    EXPECT_EQ(printed, c.message);
    GLint bound = integer(GL_TEXTURE_BINDING_2D);
    EXPECT_NE(bound, 0);
    EXPECT_TRUE(glIsTexture(bound));
    expectFixedSampling();
    GLint width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RegisterUnusable,
    testing::Values(UnusableCase{"missing", nullptr, "File could not be opened."},
                    UnusableCase{"rgb_16bit",
                                 +[] {
                                     return encodePNG({2, 2, 16});
                                 },
                                 "File has an unsupported bit depth. The bit depth must be 8."},
                    UnusableCase{"truncated",
                                 +[] { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a}; },
                                 "setjmp failed for file"}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

TEST_F(RegisterImage, TooWideImagePrintsTheGLErrorAndStillReturnsTheName) {
    int tooWide = integer(GL_MAX_TEXTURE_SIZE) + 1;
    int name = registerFile("too_wide", encodePNG({tooWide, 1}));

    EXPECT_EQ(printed, "glError in registerImage: invalid value caught\n");
    ASSERT_GT(name, 0);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), name);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);
    // The one error was read; none is left for the next caller.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

} // namespace
