// The user's effects in a real GL context: faults seeded in included files,
// two levels down, before and after GLSL 3.30's change of #line, located by
// this machine's compiler's own log at their file, line and column; an
// effect after the shipped eight selected, given the workbench's uniforms,
// its own set by name, and named by the overlay; an #include that fails keeping the program built
// before, said once at its line, until a fixed file builds again.
#include "effects/AddedEffects.h"
#include "GLTest.h"
#include "RealCompiler.h"
#include "effects/Effects.h"
#include "live/Diagnostics.h"
#include "live/ResourceCheck.h"
#include "overlay/Overlay.h"
#include "shaderdev.h"
#include "workbench/Uniforms.h"
#include "workbench/Verbs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string folder;

void write(const std::string& name, const std::string& text) {
    fs::path path = fs::path(folder) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The files of a fragment stage: main.frag includes lib/shade.glsl, which
// includes tone.glsl; a fault goes into one of them.
struct Seeded {
    const char* name;
    const char* version;
    const char* file;  // where the fault is seeded: main, shade or tone
    const char* fault; // a line of code put at the file's third line
    const char* located;
};

const Seeded seeded[] = {
    {"UndeclaredTwoDown", "#version 120", "tone", "    float t = missing;",
     "fx/lib/tone.glsl:3:15: error: `missing' undeclared"},
    {"UndeclaredTwoDown330", "#version 330 compatibility", "tone", "    float t = missing;",
     "fx/lib/tone.glsl:3:15: error: `missing' undeclared"},
    {"SyntaxOneDown", "#version 120", "shade", "    float s = 1.0 +;", "fx/lib/shade.glsl:3:"},
    {"PreprocessorTwoDown", "#version 120", "tone", "#error the tone is wrong",
     "fx/lib/tone.glsl:3:1: error: preprocessor error: #error the tone is wrong"},
    {"PreprocessorTwoDown330", "#version 330 compatibility", "tone", "#error the tone is wrong",
     "fx/lib/tone.glsl:3:1: error: preprocessor error: #error the tone is wrong"},
    {"WarningTwoDown", "#version 120", "tone", "\tfloat unset; gl_FragColor = vec4(unset);",
     "fx/lib/tone.glsl:3:35: warning: `unset' used uninitialized"},
    {"AfterTheIncludes", "#version 120", "main", "    float m = gone;",
     "fx/main.frag:3:15: error: `gone' undeclared"},
    {"AfterTheIncludes330", "#version 330 compatibility", "main", "    float m = gone;",
     "fx/main.frag:3:15: error: `gone' undeclared"},
    // A macro of an included file expanded in the main file stands at its name.
    {"MacroFromAnInclude", "#version 120", "main", "    float m = TONE_SCALE;",
     "fx/main.frag:3:15: error: `unknownScale' undeclared"},
};

void PrintTo(const Seeded& s, std::ostream* os) {
    *os << s.name;
}

class SeededInclude : public ::testing::TestWithParam<Seeded> {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "addedeffects.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }
};

// Each file with the fault at its third line where it is seeded.
std::string fileText(const Seeded& s, const char* file, const std::string& first,
                     const std::string& second, const std::string& rest) {
    bool here = std::string(s.file) == file;
    return first + "\n" + second + "\n" + (here ? s.fault : "") + "\n" + rest;
}

TEST_P(SeededInclude, IsLocatedInItsOwnFile) {
    ASSERT_NE(getenv("MESA_SHADER_CACHE_DISABLE"), nullptr) << "run through ctest";
    const Seeded& s = GetParam();
    write("fx/lib/tone.glsl", fileText(s, "tone", "#define TONE_SCALE unknownScale",
                                       "vec3 tone(vec3 c) {", "    return c.bgr;\n}\n"));
    write("fx/lib/shade.glsl", fileText(s, "shade", "#include \"tone.glsl\"",
                                        "vec3 shade(vec3 c) {", "    return tone(c);\n}\n"));
    std::string main = fileText(s, "main", s.version, "#include \"lib/shade.glsl\"",
                                "void main() {\n    gl_FragColor = vec4(shade(vec3(1.0)), "
                                "1.0);\n}\n");
    write("fx/main.frag", main);
    Expansion e = expandIncludes({folder + "/fx/main.frag", "fx/main.frag"}, main);
    ASSERT_FALSE(e.error) << e.error->message;
    std::string log = compileLog(GL_FRAGMENT_SHADER, e.text);
    Diagnostics located = locateCompileLog("fx/main.frag", e.text, log, &e.map);
    EXPECT_TRUE(hasLineStarting(located.lines, s.located)) << "log:\n"
                                                           << log << "located:\n"
                                                           << located.lines << "expanded:\n"
                                                           << e.text;
}

INSTANTIATE_TEST_SUITE_P(ThisCompiler, SeededInclude, ::testing::ValuesIn(seeded),
                         [](const auto& info) { return std::string(info.param.name); });

// One added effect, drawn with effect 7's vertex stage, its colour from an
// included file.
class AddedEffect : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "addedeffect.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        writeColour("0.0, 1.0, 0.0");
        write("fx/paint.frag",
              "#version 120\nuniform float heightScale, glow;\n"
              "#include \"lib/colour.glsl\"\n"
              "void main() { gl_FragColor = vec4(colour(), heightScale + glow); }\n");
        EffectOption option;
        std::string error;
        ASSERT_TRUE(readEffectOption(folder + "/fx/paint.frag", option, error)) << error;
        loadResources();
        addEffects({option});
        loadAddedPrograms();
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    static void writeColour(const std::string& rgb) {
        write("fx/lib/colour.glsl", "vec3 colour() {\n    return vec3(" + rgb + ");\n}\n");
    }

    // The centre pixel of the surface drawn by the selected program, head on.
    static std::vector<unsigned char> centre() {
        glViewport(0, 0, testWindowSize, testWindowSize);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-5, 5, -5, 5, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        drawShader();
        std::vector<unsigned char> pixel(4);
        glReadPixels(testWindowSize / 2, testWindowSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixel.data());
        return {pixel[0], pixel[1], pixel[2]};
    }

    static constexpr int added = numberOfShaders; // the program's index
};

TEST_F(AddedEffect, IsTheNinthEffectSelectedAndGivenTheUniforms) {
    ASSERT_EQ(effectCount(), numberOfShaders + 1);
    EXPECT_EQ(effectLabel(9), "9 paint");
    ASSERT_TRUE(programBuilt(added)) << locatedDiagnostics(added).lines;
    // Its vertex stage is effect 7's.
    EXPECT_EQ(shaderOf(added).vertexCode(), shaders[frameEffect - 1].vertexCode());
    selectEffect(9);
    EXPECT_EQ(selectedShader, added);
    EXPECT_EQ(selectedEffect(), 9);
    EXPECT_EQ(overlayLines(0.0f)[0], "9 paint");
    setDepth(0.5f);
    GLuint program = shaderOf(added).getHandle();
    float depth = 0.0f;
    glGetUniformfv(program, glGetUniformLocation(program, "heightScale"), &depth);
    EXPECT_EQ(depth, 0.5f);
    EXPECT_EQ(centre(), (std::vector<unsigned char>{0, 255, 0}));
    // Its own uniforms are set by name, as the shipped programs' are.
    EXPECT_EQ(setUniformOf(9, "glow", UniformValues{1, {0.25, 0, 0, 0}, "0.25"}), "");
    float glow = 0.0f;
    glGetUniformfv(program, glGetUniformLocation(program, "glow"), &glow);
    EXPECT_EQ(glow, 0.25f);
    EXPECT_NE(describeUniforms().find("glow float 0.25 (set)"), std::string::npos)
        << describeUniforms();
    // The next effect after the last is the first.
    stepEffect();
    EXPECT_EQ(selectedEffect(), 1);
    selectEffect(9);
}

TEST_F(AddedEffect, AFailedIncludeKeepsTheProgramBuiltBefore) {
    selectEffect(9);
    ASSERT_TRUE(programBuilt(added));
    GLuint before = shaderOf(added).getHandle();
    fs::remove(folder + "/fx/lib/colour.glsl");
    testing::internal::CaptureStdout();
    loadAddedProgram(added);
    std::string said = testing::internal::GetCapturedStdout();
    const std::string error =
        folder + "/fx/paint.frag:3:10: error: #include \"lib/colour.glsl\": " + folder +
        "/fx/lib/colour.glsl cannot be read: No such file or directory";
    EXPECT_EQ(said, error + "\n") << "said where the GL's logs go";
    EXPECT_EQ(shaderOf(added).getHandle(), before);
    EXPECT_EQ(centre(), (std::vector<unsigned char>{0, 255, 0}));
    EXPECT_FALSE(programBuilt(added));
    EXPECT_EQ(locatedDiagnostics(added).lines, error + "\n");
    EXPECT_EQ(firstBuildError(), error);

    writeColour("0.0, 0.0, 1.0");
    loadAddedProgram(added);
    EXPECT_TRUE(programBuilt(added));
    EXPECT_NE(shaderOf(added).getHandle(), before);
    EXPECT_EQ(locatedDiagnostics(added).lines, "");
    EXPECT_EQ(centre(), (std::vector<unsigned char>{0, 0, 255}));
}

} // namespace
