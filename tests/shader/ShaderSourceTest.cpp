// Shader sources from files and strings: stored byte for byte, a file that
// cannot be opened keeps the source loaded before. No GL is needed.
#include "shader/Shader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

struct ShaderInspector {
    static const std::string& vertexCode(const Shader& s) { return s._vertexCode; }
    static const std::string& fragmentCode(const Shader& s) { return s._fragmentCode; }
};

namespace {

// Longer than every file below, so that a load that only overwrote the start
// of the old source would show.
const std::string previousSource = "void main() { gl_FragColor = vec4(1.0, 0.5, 0.25, 1.0); }\n";

const char straightThrough[] =
    "void main(){gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;"
    "gl_Position = ftransform();}";

struct Stage {
    const char* name;
    int (Shader::*loadFile)(std::string);
    void (Shader::*loadString)(std::string);
    const std::string& (*code)(const Shader&);
    const std::string& (*otherCode)(const Shader&);
};

const Stage stages[] = {
    {"vertex", &Shader::loadVertexShaderFromFile, &Shader::loadVertexShaderFromString,
     &ShaderInspector::vertexCode, &ShaderInspector::fragmentCode},
    {"fragment", &Shader::loadFragmentShaderFromFile, &Shader::loadFragmentShaderFromString,
     &ShaderInspector::fragmentCode, &ShaderInspector::vertexCode},
};

std::string allByteValues() {
    std::string bytes;
    for (int b = 0; b < 256; b++)
        bytes += (char)b;
    return bytes;
}

struct FileCase {
    const char* name;
    std::string bytes;
};

const FileCase fileCases[] = {
    {"empty", ""},
    {"crlf", "void main()\r\n{\r\n}\r\n"},
    {"lone_cr", "void main()\r{\r}"},
    {"nul", std::string("void main(){}\0after the NUL", 27)},
    {"all_bytes", allByteValues()},
};

class ShaderSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/shader-source-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string dir;
};

TEST_F(ShaderSourceTest, FileIsStoredByteForByteAndReplacesTheWholeSource) {
    for (const Stage& stage : stages) {
        for (const FileCase& c : fileCases) {
            SCOPED_TRACE(std::string(stage.name) + " " + c.name);
            Shader shader;
            (shader.*stage.loadString)(previousSource);
            std::string path = write(c.name, c.bytes);
            EXPECT_EQ((shader.*stage.loadFile)(path), 0);
            EXPECT_EQ(stage.code(shader), c.bytes);
            EXPECT_EQ(stage.otherCode(shader), "");
        }
    }
}

TEST_F(ShaderSourceTest, FileThatCannotBeOpenedKeepsThePreviousSource) {
    const std::string unopenable[] = {dir + "/missing.vert", dir + "/no-folder/a.vert", ""};
    for (const Stage& stage : stages) {
        for (const std::string& path : unopenable) {
            SCOPED_TRACE(std::string(stage.name) + " [" + path + "]");
            Shader shader;
            EXPECT_EQ((shader.*stage.loadFile)(path), -1);
            EXPECT_EQ(stage.code(shader), "");
            (shader.*stage.loadString)(previousSource);
            EXPECT_EQ((shader.*stage.loadFile)(path), -1);
            EXPECT_EQ(stage.code(shader), previousSource);
        }
    }
}

// What stands where a source is expected and is no regular file is not read:
// a FIFO would hold the program in open(), a link to /dev/zero fill its
// memory. The FIFO comes first, so that a loader that blocks ends by the
// alarm before it reaches the device.
TEST_F(ShaderSourceTest, WhatIsNoRegularFileKeepsThePreviousSourceWithoutWaiting) {
    ASSERT_EQ(mkfifo((dir + "/fifo.frag").c_str(), 0600), 0);
    std::filesystem::create_directory(dir + "/folder.frag");
    std::filesystem::create_symlink("/dev/zero", dir + "/zero.frag");
    std::filesystem::create_symlink("loop.frag", dir + "/loop.frag");
    for (const Stage& stage : stages) {
        for (const char* name : {"fifo.frag", "folder.frag", "zero.frag", "loop.frag"}) {
            SCOPED_TRACE(std::string(stage.name) + " " + name);
            Shader shader;
            (shader.*stage.loadString)(previousSource);
            alarm(10);
            EXPECT_EQ((shader.*stage.loadFile)(dir + "/" + name), -1);
            alarm(0);
            EXPECT_EQ(stage.code(shader), previousSource);
        }
    }
}

// A source of more than 4 MiB is far from any real shader: it is not read,
// as a file that cannot be opened, and one line says why. One of 4 MiB is.
TEST_F(ShaderSourceTest, SourceLargerThanTheLimitIsNotRead) {
    const std::string largest(largestShaderSource, 'x');
    std::string fits = write("fits.frag", largest);
    std::string over = write("over.frag", largest + "x");
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        Shader shader;
        (shader.*stage.loadString)(previousSource);
        testing::internal::CaptureStdout();
        int result = (shader.*stage.loadFile)(over);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  over + ": error: not read: holds more than 4 MiB, the most a shader source may "
                         "hold\n");
        EXPECT_EQ(result, -1);
        EXPECT_EQ(stage.code(shader), previousSource);
        EXPECT_EQ((shader.*stage.loadFile)(fits), 0);
        EXPECT_EQ(stage.code(shader).size(), largest.size());
    }
}

TEST_F(ShaderSourceTest, RelativeNamesResolveAgainstTheWorkingDirectory) {
    write("relative.frag", "void main(){}");
    std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    Shader shader;
    int result = shader.loadFragmentShaderFromFile("relative.frag");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ShaderInspector::fragmentCode(shader), "void main(){}");
}

TEST_F(ShaderSourceTest, StringIsCopiedExactly) {
    for (const Stage& stage : stages) {
        for (const FileCase& c : fileCases) {
            SCOPED_TRACE(std::string(stage.name) + " " + c.name);
            Shader shader;
            (shader.*stage.loadString)(previousSource);
            (shader.*stage.loadString)(c.bytes);
            EXPECT_EQ(stage.code(shader), c.bytes);
        }
    }
}

TEST_F(ShaderSourceTest, StraightThroughReplacesOnlyTheVertexSource) {
    Shader shader;
    shader.loadVertexShaderFromFile(write("long.vert", previousSource + previousSource));
    shader.loadFragmentShaderFromString(previousSource);
    shader.setVertexStraightThrough();
    EXPECT_EQ(ShaderInspector::vertexCode(shader), straightThrough);
    EXPECT_EQ(ShaderInspector::vertexCode(shader).size(), 97u);
    EXPECT_EQ(ShaderInspector::fragmentCode(shader), previousSource);
}

} // namespace
