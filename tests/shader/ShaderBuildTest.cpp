// Building, rebuilding and using shader programs in a real GL context, with
// the exact diagnostics each build prints.
#include "GLTest.h"
#include "InfoLogs.h"
#include "shader/Shader.h"

#include <GL/glu.h>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <stdio_ext.h>
#include <string>
#include <vector>

struct ShaderInspector {
    static GLuint vertex(const Shader& s) { return s._vertexHandle; }
    static GLuint fragment(const Shader& s) { return s._fragmentHandle; }
    static GLint linked(const Shader& s) { return s._linked; }
};

namespace {

const char uniformFragment[] =
    "uniform float level; uniform int count;\n"
    "void main() { gl_FragColor = vec4(level, float(count), 0.0, 1.0); }";

// The colour the fixed-function pipeline draws when no program is in use.
const GLubyte fallbackColour[3] = {0, 0, 255};

std::string shaderLogBlock(GLenum type, const std::string& source) {
    return logBlock("Shader InfoLog (", shaderLog(type, source));
}

std::string programLogBlock(const std::string& vertex, const std::string& fragment) {
    return logBlock("Program InfoLog (", programLog(vertex, fragment));
}

GLint currentProgram() {
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

bool isLive(GLuint name) {
    return glIsProgram(name) || glIsShader(name);
}

// The GL objects the shader names now.
std::vector<GLuint> namedObjects(const Shader& s) {
    std::vector<GLuint> names;
    for (GLuint name : {s.getHandle(), ShaderInspector::vertex(s), ShaderInspector::fragment(s)})
        if (name != 0)
            names.push_back(name);
    return names;
}

// The objects the shader still uses: those it names and those attached to its
// program, which a failed compile leaves working.
std::vector<GLuint> objectsInUse(const Shader& s) {
    std::vector<GLuint> names = namedObjects(s);
    if (s.getHandle() != 0) {
        GLuint attached[2];
        GLsizei count = 0;
        glGetAttachedShaders(s.getHandle(), 2, &count, attached);
        names.insert(names.end(), attached, attached + count);
    }
    return names;
}

// A fresh object name; the GL hands out names in increasing order, so objects
// made between two markers have the names between them.
GLuint nameMarker() {
    GLuint name = glCreateShader(GL_VERTEX_SHADER);
    glDeleteShader(name);
    return name;
}

std::vector<GLuint> liveNamesBetween(GLuint first, GLuint last) {
    std::vector<GLuint> live;
    for (GLuint name = first + 1; name < last; name++)
        if (isLive(name))
            live.push_back(name);
    return live;
}

class ShaderBuildTest : public ::testing::Test {
  protected:
    void SetUp() override {
        glViewport(0, 0, testWindowSize, testWindowSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glUseProgram(0);
        ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }

    // A pending GL error would be printed by the next build as its own.
    void TearDown() override { EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR); }

    // Builds and returns what the build printed, which must have reached the
    // stream at once, also the texts without a line end.
    static std::string build(Shader& s) {
        testing::internal::CaptureStdout();
        s.compileAndLink();
        size_t pending = __fpending(stdout);
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(pending, 0u) << "output left in the buffer";
        return printed;
    }

    static void setSources(Shader& s, const char* vertex, const char* fragment) {
        if (vertex)
            s.loadVertexShaderFromString(vertex);
        else
            s.setVertexStraightThrough();
        s.loadFragmentShaderFromString(fragment);
    }

    // Draws a square over the whole window with the shader enabled and reads
    // the colour at its centre.
    static std::vector<GLubyte> drawnColour(const Shader& s) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3ub(fallbackColour[0], fallbackColour[1], fallbackColour[2]);
        s.enableShader();
        glBegin(GL_TRIANGLE_STRIP);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(-1, 1);
        glVertex2f(1, 1);
        glEnd();
        s.disableShader();
        std::vector<GLubyte> rgb(3);
        glReadPixels(testWindowSize / 2, testWindowSize / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     rgb.data());
        return rgb;
    }
};

std::vector<GLubyte> rgb(GLubyte r, GLubyte g, GLubyte b) {
    return {r, g, b};
}

TEST_F(ShaderBuildTest, GoodPairBuildsAUsableProgram) {
    Shader s;
    setSources(s, nullptr, redFragment);
    EXPECT_EQ(build(s), "");
    ASSERT_NE(s.getHandle(), 0u);
    EXPECT_TRUE(glIsProgram(s.getHandle()));
    EXPECT_TRUE(glIsShader(ShaderInspector::vertex(s)));
    EXPECT_TRUE(glIsShader(ShaderInspector::fragment(s)));
    EXPECT_EQ(ShaderInspector::linked(s), 1);

    s.enableShader();
    EXPECT_EQ(currentProgram(), (GLint)s.getHandle());
    s.disableShader();
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_EQ(drawnColour(s), rgb(255, 0, 0));
}

// Each failing row of the outcome table on a first build: its exact output,
// its handles, and no GL object left behind.
struct FailureCase {
    const char* name;
    std::string vertex;
    std::string fragment;
    std::string (*expectedOutput)(const FailureCase&);
};

const FailureCase failureCases[] = {
    {"empty_vertex", "", redFragment,
     [](const FailureCase& c) {
         return "Vertex Code Error:" + shaderLogBlock(GL_VERTEX_SHADER, c.vertex);
     }},
    {"broken_vertex", brokenVertex, redFragment,
     [](const FailureCase& c) {
         return "Vertex Code Error:" + shaderLogBlock(GL_VERTEX_SHADER, c.vertex);
     }},
    {"broken_fragment", goodVertex, brokenFragment,
     [](const FailureCase& c) {
         return "Fragment Code Error:" + shaderLogBlock(GL_FRAGMENT_SHADER, c.fragment);
     }},
    {"no_link", vertexWithoutMain, redFragment,
     [](const FailureCase& c) { return programLogBlock(c.vertex, c.fragment); }},
};

TEST_F(ShaderBuildTest, FailedFirstBuildPrintsItsLogAndLeavesNothing) {
    for (const FailureCase& c : failureCases) {
        SCOPED_TRACE(c.name);
        std::string expected = c.expectedOutput(c);
        Shader s;
        s.loadVertexShaderFromString(c.vertex);
        s.loadFragmentShaderFromString(c.fragment);
        GLuint before = nameMarker();
        std::string printed = build(s);
        GLuint after = nameMarker();

        EXPECT_EQ(printed, expected);
        EXPECT_EQ(s.getHandle(), 0u);
        EXPECT_EQ(ShaderInspector::vertex(s), 0u);
        EXPECT_EQ(ShaderInspector::fragment(s), 0u);
        EXPECT_EQ(ShaderInspector::linked(s), 0);
        EXPECT_TRUE(liveNamesBetween(before, after).empty());
        EXPECT_EQ(drawnColour(s), rgb(0, 0, 255));
    }
}

TEST_F(ShaderBuildTest, FailureOutputHasTheExpectedShape) {
    // Guards the expectations above: every failure has a log here, and a
    // failed link shows the block alone.
    EXPECT_EQ(shaderLogBlock(GL_VERTEX_SHADER, "").rfind("Shader InfoLog (", 0), 0u);
    EXPECT_EQ(shaderLogBlock(GL_FRAGMENT_SHADER, brokenFragment).rfind("Shader InfoLog (", 0), 0u);
    Shader s;
    setSources(s, vertexWithoutMain, redFragment);
    std::string printed = build(s);
    EXPECT_EQ(printed.rfind("Program InfoLog (", 0), 0u) << printed;
    EXPECT_GT(printed.size(), std::string("Program InfoLog (2):\n\n").size());
}

TEST_F(ShaderBuildTest, PendingGLErrorIsReportedOnceAndTheBuildGoesOn) {
    Shader s;
    setSources(s, nullptr, redFragment);
    glEnable(0x7fff);
    std::string expected =
        std::string("glError: ") + (const char*)gluErrorString(GL_INVALID_ENUM) + " caught\n";
    EXPECT_EQ(build(s), expected);
    EXPECT_NE(s.getHandle(), 0u);
    EXPECT_EQ(build(s), "");
}

TEST_F(ShaderBuildTest, UniformSettersWriteTheProgramAndLeaveProgramZeroBound) {
    Shader s;
    setSources(s, nullptr, uniformFragment);
    ASSERT_EQ(build(s), "");
    GLint level = s.getVariableLocation("level");
    GLint count = s.getVariableLocation("count");
    ASSERT_GE(level, 0);
    ASSERT_GE(count, 0);
    EXPECT_EQ(s.getVariableLocation("notAUniform"), -1);

    s.enableShader();
    s.setFloatVariable(level, 0.25f);
    EXPECT_EQ(currentProgram(), 0);
    s.enableShader();
    s.setIntVariable(count, 1);
    EXPECT_EQ(currentProgram(), 0);
    s.enableShader();
    s.getVariableLocation("level");
    EXPECT_EQ(currentProgram(), 0);

    GLfloat levelValue = -1;
    GLint countValue = -1;
    glGetUniformfv(s.getHandle(), level, &levelValue);
    glGetUniformiv(s.getHandle(), count, &countValue);
    EXPECT_EQ(levelValue, 0.25f);
    EXPECT_EQ(countValue, 1);
    EXPECT_EQ(drawnColour(s), rgb(64, 255, 0));
}

TEST_F(ShaderBuildTest, LocationWithoutProgramIsMinusOneAndLeavesNoError) {
    Shader s;
    setSources(s, nullptr, brokenFragment);
    build(s);
    ASSERT_EQ(s.getHandle(), 0u);
    EXPECT_EQ(s.getVariableLocation("level"), -1);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    // The next build of a good pair must not blame itself for it.
    setSources(s, nullptr, redFragment);
    EXPECT_EQ(build(s), "");
}

TEST_F(ShaderBuildTest, LogPrintersStaySilentWithoutALog) {
    GLuint compiled = compiledShader(GL_VERTEX_SHADER, goodVertex);
    GLuint program = glCreateProgram();

    testing::internal::CaptureStdout();
    printShaderInfoLog(compiled);
    printProgramInfoLog(program);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    printShaderInfoLog(0x7ffffff0);
    EXPECT_EQ(glGetError(), (GLenum)GL_INVALID_VALUE);
    printProgramInfoLog(0x7ffffff0);
    EXPECT_EQ(glGetError(), (GLenum)GL_INVALID_VALUE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    glDeleteShader(compiled);
    glDeleteProgram(program);
}

// A rebuild of a working red program: what each handle names afterwards,
// which program is in use, and whether the earlier objects are still alive.
enum Expected { Zero, Earlier, New };

struct RebuildCase {
    const char* name;
    const char* vertex; // null: the straight-through shader
    const char* fragment;
    Expected program, vertexObject, fragmentObject;
    std::vector<GLubyte> colour;
};

const RebuildCase rebuildCases[] = {
    {"vertex_fails", brokenVertex, greenFragment, Earlier, Zero, Earlier, rgb(255, 0, 0)},
    {"fragment_fails", nullptr, brokenFragment, Earlier, Zero, Zero, rgb(255, 0, 0)},
    {"link_fails", vertexWithoutMain, greenFragment, Zero, Zero, Zero, rgb(0, 0, 255)},
    {"succeeds", nullptr, greenFragment, New, New, New, rgb(0, 255, 0)},
};

void expectHandle(const char* what, GLuint actual, GLuint earlier, Expected expected) {
    SCOPED_TRACE(what);
    if (expected == Zero)
        EXPECT_EQ(actual, 0u);
    else if (expected == Earlier)
        EXPECT_EQ(actual, earlier);
    else
        EXPECT_TRUE(actual != 0 && actual != earlier && isLive(actual));
}

TEST_F(ShaderBuildTest, RebuildKeepsOrReplacesTheEarlierProgram) {
    for (const RebuildCase& c : rebuildCases) {
        SCOPED_TRACE(c.name);
        Shader s;
        setSources(s, nullptr, redFragment);
        ASSERT_EQ(build(s), "");
        GLuint program = s.getHandle();
        GLuint vertex = ShaderInspector::vertex(s);
        GLuint fragment = ShaderInspector::fragment(s);

        setSources(s, c.vertex, c.fragment);
        build(s);
        expectHandle("program", s.getHandle(), program, c.program);
        expectHandle("vertex", ShaderInspector::vertex(s), vertex, c.vertexObject);
        expectHandle("fragment", ShaderInspector::fragment(s), fragment, c.fragmentObject);
        EXPECT_EQ(drawnColour(s), c.colour);
        for (GLuint name : {program, vertex, fragment})
            EXPECT_EQ(isLive(name), c.program == Earlier) << name;
    }
}

// Every kind of build after every other; consecutive failures included.
const RebuildCase* const rebuildCycle[] = {
    &rebuildCases[3], &rebuildCases[0], &rebuildCases[0], &rebuildCases[3], &rebuildCases[1],
    &rebuildCases[0], &rebuildCases[3], &rebuildCases[2], &rebuildCases[1], &rebuildCases[3],
    &rebuildCases[1], &rebuildCases[2], &rebuildCases[2], &rebuildCases[0],
};
const int cycleLength = sizeof rebuildCycle / sizeof rebuildCycle[0];

TEST_F(ShaderBuildTest, ManyRebuildsLeaveNoObjectBehind) {
    std::vector<GLuint> seen;
    {
        Shader s;
        for (int k = 0; k < 1000; k++) {
            const RebuildCase& c = *rebuildCycle[k % cycleLength];
            setSources(s, c.vertex, c.fragment);
            build(s);
            for (GLuint name : namedObjects(s))
                seen.push_back(name);
        }
        std::vector<GLuint> inUse = objectsInUse(s);
        for (GLuint name : seen) {
            bool used = std::find(inUse.begin(), inUse.end(), name) != inUse.end();
            ASSERT_EQ(isLive(name), used) << name;
        }
    }
    for (GLuint name : seen)
        ASSERT_FALSE(isLive(name)) << name;
}

TEST_F(ShaderBuildTest, DestructionReleasesTheObjectsOfEveryOutcome) {
    for (const RebuildCase& c : rebuildCases) {
        SCOPED_TRACE(c.name);
        GLuint before = nameMarker();
        {
            Shader s;
            setSources(s, nullptr, redFragment);
            build(s);
            setSources(s, c.vertex, c.fragment);
            build(s);
        }
        EXPECT_TRUE(liveNamesBetween(before, nameMarker()).empty());
    }
    { Shader neverBuilt; }
}

// The record of each outcome: which stages compiled, whether the program
// linked, and the logs, which are the ones printed for a failure.
struct RecordCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    bool vertexCompiled, fragmentCompiled, linked;
};

const RecordCase recordCases[] = {
    {"built", goodVertex, redFragment, true, true, true},
    {"broken_vertex", brokenVertex, redFragment, false, false, false},
    {"broken_fragment", goodVertex, brokenFragment, true, false, false},
    {"no_link", vertexWithoutMain, redFragment, true, true, false},
};

TEST_F(ShaderBuildTest, BuildRecordsEachStageAndTheLinkWithTheLogsPrinted) {
    for (const RecordCase& c : recordCases) {
        SCOPED_TRACE(c.name);
        Shader s;
        setSources(s, c.vertex, c.fragment);
        std::string printed = build(s);
        const BuildRecord& record = s.lastBuild();
        EXPECT_EQ(record.vertexCompiled, c.vertexCompiled);
        EXPECT_EQ(record.fragmentCompiled, c.fragmentCompiled);
        EXPECT_EQ(record.linked, c.linked);
        EXPECT_EQ(record.linked, s.getHandle() != 0);
        // Each failure's log is the one printed, and only that one is kept.
        std::string logs = record.vertexLog + record.fragmentLog + record.linkLog;
        if (c.linked)
            EXPECT_EQ(logs, "");
        else
            EXPECT_NE(printed.find(logs), std::string::npos) << printed;
        EXPECT_NE(logs.empty(), !c.linked);
    }
}

TEST_F(ShaderBuildTest, WarningsOfWhatBuiltAreKeptOnlyWhenAsked) {
    // Mesa warns of a variable read before it is written.
    const char warnedFragment[] = "void main() { vec4 v; gl_FragColor = v; }";
    Shader s;
    setSources(s, goodVertex, warnedFragment);
    EXPECT_EQ(build(s), "");
    EXPECT_TRUE(s.lastBuild().linked);
    EXPECT_EQ(s.lastBuild().fragmentLog, "") << "read without being asked";

    Shader::keepAllLogs = true;
    EXPECT_EQ(build(s), "") << "warnings are kept, not printed";
    Shader::keepAllLogs = false;
    EXPECT_TRUE(s.lastBuild().linked);
    EXPECT_NE(s.lastBuild().fragmentLog.find("warning"), std::string::npos)
        << s.lastBuild().fragmentLog;
}

// Where every error is to be shown, the fragment stage after a vertex stage
// that failed is compiled too, and only reported: its failure printed as a
// build prints it, its log kept. The outcome, the handles and the objects
// left are the vertex stage's failure's, as in a plain build.
TEST_F(ShaderBuildTest, WithAllLogsTheFragmentAfterAFailedVertexStageIsReportedOnly) {
    struct Case {
        const char* name;
        const char* fragment;
        bool compiles;
    };
    for (const Case& c : {Case{"broken", brokenFragment, false}, Case{"good", redFragment, true}}) {
        SCOPED_TRACE(c.name);
        Shader s;
        setSources(s, brokenVertex, c.fragment);
        GLuint before = nameMarker();
        Shader::keepAllLogs = true;
        std::string printed = build(s);
        Shader::keepAllLogs = false;
        std::string fragmentFailure =
            c.compiles ? ""
                       : "Fragment Code Error:" + shaderLogBlock(GL_FRAGMENT_SHADER, c.fragment);
        EXPECT_EQ(printed, "Vertex Code Error:" + shaderLogBlock(GL_VERTEX_SHADER, brokenVertex) +
                               fragmentFailure);
        const BuildRecord& record = s.lastBuild();
        EXPECT_FALSE(record.vertexCompiled);
        EXPECT_TRUE(record.fragmentTried);
        EXPECT_EQ(record.fragmentCompiled, c.compiles);
        EXPECT_EQ(record.fragmentLog, shaderLog(GL_FRAGMENT_SHADER, c.fragment).text);
        EXPECT_FALSE(record.linked);
        EXPECT_EQ(namedObjects(s), std::vector<GLuint>{});
        EXPECT_EQ(ShaderInspector::linked(s), 0);
        EXPECT_TRUE(liveNamesBetween(before, nameMarker()).empty());
    }
    // A plain build stops at the vertex stage.
    Shader s;
    setSources(s, brokenVertex, brokenFragment);
    EXPECT_EQ(build(s), "Vertex Code Error:" + shaderLogBlock(GL_VERTEX_SHADER, brokenVertex));
    EXPECT_FALSE(s.lastBuild().fragmentTried);
}

// Each build has a number of its own, so that what is made of a build's
// record (its located diagnostics) is made once.
TEST_F(ShaderBuildTest, EachBuildIsNumbered) {
    Shader s;
    setSources(s, goodVertex, redFragment);
    unsigned first = s.lastBuild().number;
    build(s);
    EXPECT_EQ(s.lastBuild().number, first + 1);
    s.loadFragmentShaderFromString(redFragment);
    EXPECT_EQ(s.lastBuild().number, first + 1) << "a load is no build";
    build(s);
    EXPECT_EQ(s.lastBuild().number, first + 2);
}

TEST_F(ShaderBuildTest, RecordSaysWhichFileCouldNotBeRead) {
    Shader s;
    EXPECT_EQ(s.loadVertexShaderFromFile("no/such/file.vert"), -1);
    EXPECT_EQ(s.loadFragmentShaderFromFile("no/such/file.frag"), -1);
    EXPECT_TRUE(s.lastBuild().vertexUnreadable);
    EXPECT_TRUE(s.lastBuild().fragmentUnreadable);
    s.loadVertexShaderFromString(goodVertex);
    EXPECT_FALSE(s.lastBuild().vertexUnreadable);
    EXPECT_TRUE(s.lastBuild().fragmentUnreadable);
    s.setVertexStraightThrough();
    s.loadFragmentShaderFromString(redFragment);
    EXPECT_FALSE(s.lastBuild().fragmentUnreadable);
}

} // namespace
