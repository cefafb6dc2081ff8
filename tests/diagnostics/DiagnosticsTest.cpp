// Info logs located by file, line and column: the drivers' real logs from
// public threads (DriverLogs.h), the forms and counts of located lines, and
// this machine's compiler on sources with faults seeded at known places, in
// indented code with tabs, comments, macros and continued lines.
#include "live/Diagnostics.h"
#include "DriverLogs.h"
#include "GLTest.h"
#include "RealCompiler.h"
#include "live/ResourceCheck.h"
#include "shaderdev.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// Test names show the driver and the log's text, not its bytes. Beside the
// table's type, where the test framework looks for it.
void PrintTo(const DriverLog& c, std::ostream* os) {
    *os << c.driver << ": " << ::testing::PrintToString(std::string(c.log));
}

namespace {

// Mesa skips compiling a source it has cached, and the warnings of its log
// with it; CTest runs every test with the cache off (tests/hermetic.cmake).
bool shaderCacheOff() {
    return getenv("MESA_SHADER_CACHE_DISABLE") != nullptr;
}

const char vertFile[] = "shaders/shader3.vert";
const char fragFile[] = "shaders/shader3.frag";

Diagnostics locate(DriverLog::Of of, const char* log) {
    if (of == DriverLog::Link)
        return locateLinkLog(vertFile, "", fragFile, "", log);
    return locateCompileLog(of == DriverLog::VertexCompile ? vertFile : fragFile, "", log);
}

class DriverLogs : public ::testing::TestWithParam<DriverLog> {};

TEST_P(DriverLogs, ArePlacedInTheirFileAndLine) {
    EXPECT_EQ(locate(GetParam().of, GetParam().log).lines, GetParam().located);
}

INSTANTIATE_TEST_SUITE_P(Published, DriverLogs, ::testing::ValuesIn(driverLogs),
                         [](const auto& info) {
                             return std::string(info.param.driver) + std::to_string(info.index);
                         });

// How lines of each form come out, beyond what the drivers' logs show.
struct Form {
    const char* name;
    DriverLog::Of of;
    const char* log;
    const char* located;
};

const Form forms[] = {
    {"EmptyLog", DriverLog::FragmentCompile, "", ""},
    {"BlankLines", DriverLog::FragmentCompile, "\n \r\n\t\n", ""},
    {"UnknownForm", DriverLog::FragmentCompile, "something no driver writes",
     "shaders/shader3.frag: something no driver writes\n"},
    {"WindowsLineEnds", DriverLog::FragmentCompile, "0:3(1): error: x\r\n0:4(2): warning: y\r\n",
     "shaders/shader3.frag:3:1: error: x\nshaders/shader3.frag:4:2: warning: y\n"},
    {"LineZeroIsNoPlace", DriverLog::FragmentCompile,
     "0:0(0): error: no place\n0(0) : error C0000: none\nERROR: 0:0: nor here\n",
     "shaders/shader3.frag: error: no place\nshaders/shader3.frag: error: C0000: none\n"
     "shaders/shader3.frag: error: nor here\n"},
    // Mesa's preprocessor keeps its word in the message.
    {"PreprocessorSeverity", DriverLog::FragmentCompile,
     "0:1(1): preprocessor error: #if with no expression\n"
     "0:3(9): preprocessor warning: Macro names containing \"__\" are reserved\n",
     "shaders/shader3.frag:1:1: error: preprocessor error: #if with no expression\n"
     "shaders/shader3.frag:3:9: warning: preprocessor warning: Macro names containing \"__\" "
     "are reserved\n"},
    // Mesa's "." ends a message; what follows it on the line is a new one.
    {"ContinuedMessages", DriverLog::Link, "error: a not written\n.error: b not written\n.",
     "shaders/shader3.vert, shaders/shader3.frag: error: a not written.\n"
     "shaders/shader3.vert, shaders/shader3.frag: error: b not written.\n"},
    {"NothingToContinue", DriverLog::FragmentCompile, ".\nerror: a\n\n. b\n",
     "shaders/shader3.frag: .\nshaders/shader3.frag: error: a\nshaders/shader3.frag: . b\n"},
    // A compile log's sections are all of its file.
    {"SectionOfACompile", DriverLog::FragmentCompile,
     "Vertex info\n-----------\n0(3) : error C1008: undefined variable \"x\"\n",
     "shaders/shader3.frag:3: error: C1008: undefined variable \"x\"\n"},
    // A link's warning stays a warning, an ERROR: says error once.
    {"LinkSeverities", DriverLog::Link,
     "WARNING: warning(#276) Symbol \"x\" usage doesn't match between two stages\n"
     "ERROR: error(#269) Not all shaders have valid object code\n",
     "shaders/shader3.vert, shaders/shader3.frag: warning: warning(#276) Symbol \"x\" usage "
     "doesn't match between two stages\n"
     "shaders/shader3.vert, shaders/shader3.frag: error: error(#269) Not all shaders have valid "
     "object code\n"},
};

void PrintTo(const Form& f, std::ostream* os) {
    *os << f.name;
}

class Forms : public ::testing::TestWithParam<Form> {};

TEST_P(Forms, AreLocatedAsCompilersPrint) {
    EXPECT_EQ(locate(GetParam().of, GetParam().log).lines, GetParam().located);
}

INSTANTIATE_TEST_SUITE_P(Lines, Forms, ::testing::ValuesIn(forms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Counts, ErrorsWarningsAndTheFirstError) {
    Diagnostics d = locateCompileLog(fragFile, "",
                                     "0(2) : warning C7050: \"v\" might be used\n"
                                     "0(5) : error C1008: undefined variable \"x\"\n"
                                     "(0) : fatal error C9999: out of memory\n"
                                     "Fragment shader failed to compile.\n");
    EXPECT_EQ(d.errors, 2);
    EXPECT_EQ(d.warnings, 1);
    EXPECT_EQ(d.firstError, "shaders/shader3.frag:5: error: C1008: undefined variable \"x\"");

    Diagnostics fatal = locateCompileLog(fragFile, "", "(0) : fatal error C9999: boom\n");
    EXPECT_EQ(fatal.firstError, "shaders/shader3.frag: fatal error: C9999: boom");

    Diagnostics warned =
        locateCompileLog(fragFile, "", "0:2(3): warning: `v' used uninitialized\n");
    EXPECT_EQ(warned.errors, 0);
    EXPECT_EQ(warned.warnings, 1);
    EXPECT_EQ(warned.firstError, "");
}

TEST(Counts, AddUpWithTheFirstErrorKept) {
    Diagnostics warned = locateCompileLog(vertFile, "", "WARNING: 0:1: w\n");
    Diagnostics first = locateCompileLog(fragFile, "", "ERROR: 0:2: first\n");
    Diagnostics second = locateCompileLog(fragFile, "", "ERROR: 0:3: second\nERROR: 0:4: third\n");
    Diagnostics all = warned;
    all += first;
    all += second;
    EXPECT_EQ(all.lines, warned.lines + first.lines + second.lines);
    EXPECT_EQ(all.errors, 3);
    EXPECT_EQ(all.warnings, 1);
    EXPECT_EQ(all.firstError, "shaders/shader3.frag:2: error: first");
}

// This machine's compiler on whole sources with a fault seeded at a known
// place; the line and column are the file's, as an editor shows them.
struct Seeded {
    const char* name;
    GLenum stage;
    const char* source;
    const char* located; // what one located line starts with
};

const Seeded seeded[] = {
    {"IndentedBody", GL_FRAGMENT_SHADER,
     "uniform sampler2D colourMap;\n"
     "\n"
     "void main() {\n"
     "    vec4 c = texture2D(colourMap, gl_TexCoord[0].st);\n"
     "    gl_FragColor = c * brightness;\n"
     "}\n",
     "shaders/shader3.frag:5:24: error: `brightness' undeclared"},
    {"TabsAndRunsOfBlanks", GL_FRAGMENT_SHADER,
     "void main() {\n"
     "\t\tfloat  h =\t0.5;\n"
     "\tgl_FragColor = vec4(h)\t*  \t brightness;\n"
     "}\n",
     "shaders/shader3.frag:3:30: error: `brightness' undeclared"},
    {"BlockCommentsBefore", GL_FRAGMENT_SHADER,
     "void main() {\n"
     "    float h = 0.5; /* height */ gl_FragColor = /* lit */ vec4(h) /**/ * brightness;\n"
     "}\n",
     "shaders/shader3.frag:2:73: error: `brightness' undeclared"},
    {"LineComments", GL_FRAGMENT_SHADER,
     "// brightness is not declared\n"
     "void main() { // the body\n"
     "    // the colour\n"
     "    gl_FragColor = vec4(1.0) * brightness; // lit\n"
     "}\n",
     "shaders/shader3.frag:4:32: error: `brightness' undeclared"},
    // Mesa gives the line the comment starts on.
    {"CommentOverLines", GL_FRAGMENT_SHADER,
     "void main() {\n"
     "    float h = 0.5; /* the height,\n"
     "       in texels */ gl_FragColor = vec4(h) * brightness;\n"
     "}\n",
     "shaders/shader3.frag:3:46: error: `brightness' undeclared"},
    {"LineAfterACommentOverLines", GL_FRAGMENT_SHADER,
     "void main() {\n"
     "    float h = 0.5; /* the height,\n"
     "       in texels */ gl_FragColor = vec4(h);\n"
     "    gl_FragColor = vec4(h) * brightness;\n"
     "}\n",
     "shaders/shader3.frag:4:30: error: `brightness' undeclared"},
    {"NonAsciiInAComment", GL_FRAGMENT_SHADER,
     "void main() {\n"
     "    /* h\xc3\xb6he */ gl_FragColor = vec4(1.0) * brightness;\n"
     "}\n",
     "shaders/shader3.frag:2:43: error: `brightness' undeclared"},
    {"MacrosBefore", GL_FRAGMENT_SHADER,
     "#define HEIGHT_SCALE 0.04\n"
     "#define SHIFTED(h, s) ((h) * (s) + 0.5)\n"
     "void main() {\n"
     "    gl_FragColor = vec4(SHIFTED(0.5, HEIGHT_SCALE)) * brightness;\n"
     "}\n",
     "shaders/shader3.frag:4:55: error: `brightness' undeclared"},
    // What a macro gives is placed at its name.
    {"NameFromAMacro", GL_FRAGMENT_SHADER,
     "#define LIT(c) ((c) * brightness)\n"
     "void main() {\n"
     "    gl_FragColor = LIT(vec4(1.0));\n"
     "}\n",
     "shaders/shader3.frag:3:20: error: `brightness' undeclared"},
    // A macro that names itself is not expanded again.
    {"SelfReferentialMacro", GL_FRAGMENT_SHADER,
     "#define x (x + 1.0)\n"
     "void main() {\n"
     "    float y = x;\n"
     "}\n",
     "shaders/shader3.frag:3:15: error: `x' undeclared"},
    {"MacrosOfMacros", GL_FRAGMENT_SHADER,
     "#define A B, B\n"
     "#define B C, C\n"
     "#define C 0.5\n"
     "void main() {\n"
     "    gl_FragColor = vec4(A) * brightness;\n"
     "}\n",
     "shaders/shader3.frag:5:30: error: `brightness' undeclared"},
    {"DefinitionChosenByIf", GL_FRAGMENT_SHADER,
     "#version 120\n"
     "#if __VERSION__ >= 130\n"
     "#define TEX texture\n"
     "#else\n"
     "#define TEX texture2D\n"
     "#endif\n"
     "uniform sampler2D colourMap;\n"
     "void main() {\n"
     "    gl_FragColor = TEX(colourMap, gl_TexCoord[0].st) * brightness;\n"
     "}\n",
     "shaders/shader3.frag:9:56: error: `brightness' undeclared"},
    // A "-" from a macro after a "-" is set apart by a space.
    {"MinusFromAMacro", GL_FRAGMENT_SHADER,
     "#define NEG -\n"
     "void main() {\n"
     "    float h = 1.0-NEG 0.5; gl_FragColor = vec4(h) * brightness;\n"
     "}\n",
     "shaders/shader3.frag:3:53: error: `brightness' undeclared"},
    {"ContinuedLines", GL_FRAGMENT_SHADER,
     "void main() {\n"
     "    float h = 0.25 + \\\n"
     "        0.25;\n"
     "    gl_FragColor = vec4(h) * \\\n"
     "        brightness;\n"
     "}\n",
     "shaders/shader3.frag:5:9: error: `brightness' undeclared"},
    // Mesa loses the line break inside a macro's arguments.
    {"ArgumentsOverLines", GL_FRAGMENT_SHADER,
     "#define MIX(a, b) mix(a, b, 0.5)\n"
     "void main() {\n"
     "    vec4 c = MIX(vec4(0.0),\n"
     "                 vec4(1.0));\n"
     "    gl_FragColor = c * brightness;\n"
     "}\n",
     "shaders/shader3.frag:5:24: error: `brightness' undeclared"},
    // So are the lines a comment hid before such a line break: the lines after
    // the call are two short here.
    {"CommentOverLinesInArgumentsOverLines", GL_FRAGMENT_SHADER,
     "#define F(a) (a)\n"
     "void main() {\n"
     "    float h = F(0.5 /* the height,\n"
     "                   in texels */\n"
     "        );\n"
     "    gl_FragColor = vec4(h) * brightness;\n"
     "}\n",
     "shaders/shader3.frag:6:30: error: `brightness' undeclared"},
    // The line break after a function-like macro's name is lost too.
    {"ArgumentsOnTheNextLine", GL_FRAGMENT_SHADER,
     "#define F(a) (a)\n"
     "void main() {\n"
     "    float h = F\n"
     "        (0.5);\n"
     "    gl_FragColor = vec4(h) * brightness;\n"
     "}\n",
     "shaders/shader3.frag:5:30: error: `brightness' undeclared"},
    // A lost line break is a space of its own beside the blanks around it.
    {"BlanksAroundALineBreakInArguments", GL_FRAGMENT_SHADER,
     "#define F(a) (a)\n"
     "void main() {\n"
     "    float h = F(0.5 \n"
     "        + 0.25); gl_FragColor = vec4(h) * brightness;\n"
     "}\n",
     "shaders/shader3.frag:4:43: error: `brightness' undeclared"},
    {"ArgumentsRunToTheEnd", GL_FRAGMENT_SHADER,
     "#define F(a) a\n"
     "void main() {\n"
     "    gl_FragColor = F(\n"
     "        1.0",
     "shaders/shader3.frag:4:9: error: preprocessor error: syntax error, unexpected end of file"},
    {"LineDirective", GL_FRAGMENT_SHADER,
     "#line 100\n"
     "void main() {\n"
     "    gl_FragColor = vec4(1.0) * brightness;\n"
     "}\n",
     "shaders/shader3.frag:3:32: error: `brightness' undeclared"},
    {"TypeMismatch", GL_VERTEX_SHADER,
     "varying vec3 lightDir;\n"
     "void main() {\n"
     "    gl_Position = ftransform();\n"
     "    lightDir = vec3(0.0);\n"
     "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
     "    int count = 1.5;\n"
     "}\n",
     "shaders/shader3.vert:6:5: error: initializer of type float cannot be assigned to variable "
     "of type int"},
    {"BadCallLateInFile", GL_FRAGMENT_SHADER,
     "#version 120\n"
     "// comment lines count like any other\n"
     "//\n"
     "//\n"
     "//\n"
     "//\n"
     "//\n"
     "//\n"
     "//\n"
     "//\n"
     "//\n"
     "uniform float heightScale;\n"
     "void main() {\n"
     "    float h = noSuchFunction(heightScale);\n"
     "    gl_FragColor = vec4(h);\n"
     "}\n",
     "shaders/shader3.frag:14:15: error: no function with name 'noSuchFunction'"},
    {"PreprocessorError", GL_FRAGMENT_SHADER,
     "uniform float heightScale;\n"
     "#error seeded here\n"
     "void main() { gl_FragColor = vec4(heightScale); }\n",
     "shaders/shader3.frag:2:1: error: preprocessor error: #error seeded here"},
    {"PreprocessorErrorIndented", GL_FRAGMENT_SHADER,
     "uniform float heightScale;\n"
     "  /* guard */\t#error seeded here\n"
     "void main() { gl_FragColor = vec4(heightScale); }\n",
     "shaders/shader3.frag:2:15: error: preprocessor error: #error seeded here"},
    // The preprocessor counts on the line a continuation joins.
    {"PreprocessorErrorOnAContinuedLine", GL_FRAGMENT_SHADER,
     "void main() {\n"
     "    float x = 1.0 + \\\n"
     "        2.0; #error\n"
     "}\n",
     "shaders/shader3.frag:3:14: error: preprocessor error: syntax error, unexpected HASH_TOKEN"},
    {"UninitialisedUse", GL_FRAGMENT_SHADER,
     "#version 120\n"
     "void main() {\n"
     "    float v;\n"
     "    gl_FragColor = vec4(v);\n"
     "}\n",
     "shaders/shader3.frag:4:25: warning: `v' used uninitialized"},
    // Mesa passes #extension lines on as written, and #version its own way.
    {"ExtensionIndented", GL_FRAGMENT_SHADER,
     "   #extension   GL_NO_such_ext : enable\n"
     "void main() { gl_FragColor = vec4(1.0); }\n",
     "shaders/shader3.frag:1:17: warning: extension `GL_NO_such_ext' unsupported"},
    {"VersionAfterAComment", GL_FRAGMENT_SHADER,
     "  /* c */ #version 999\n"
     "void main() { gl_FragColor = vec4(1.0); }\n",
     "shaders/shader3.frag:1:20: error: GLSL 9.99 is not supported."},
};

void PrintTo(const Seeded& s, std::ostream* os) {
    *os << s.name;
}

class SeededFault : public ::testing::TestWithParam<Seeded> {};

TEST_P(SeededFault, IsLocatedAtItsPlaceInTheFile) {
    ASSERT_TRUE(shaderCacheOff()) << "run through ctest, with Mesa's shader cache off";
    const Seeded& s = GetParam();
    std::string log = compileLog(s.stage, s.source);
    Diagnostics located =
        locateCompileLog(s.stage == GL_VERTEX_SHADER ? vertFile : fragFile, s.source, log);
    EXPECT_TRUE(hasLineStarting(located.lines, s.located)) << "log:\n"
                                                           << log << "located:\n"
                                                           << located.lines;
}

INSTANTIATE_TEST_SUITE_P(ThisCompiler, SeededFault, ::testing::ValuesIn(seeded),
                         [](const auto& info) { return std::string(info.param.name); });

// The link log of the two sources.
std::string linkLog(const char* vertex, const char* fragment) {
    GLuint program = glCreateProgram();
    GLuint objects[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    glShaderSource(objects[0], 1, &vertex, nullptr);
    glShaderSource(objects[1], 1, &fragment, nullptr);
    for (GLuint object : objects) {
        glCompileShader(object);
        glAttachShader(program, object);
    }
    glLinkProgram(program);
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(length > 0 ? length : 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    glDeleteProgram(program);
    glDeleteShader(objects[0]);
    glDeleteShader(objects[1]);
    return text.data();
}

struct SeededLink {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* located; // every located line
    int errors, warnings;
};

const SeededLink seededLinks[] = {
    {"NoMain", "void helper() {}\n", "void main() { gl_FragColor = vec4(1.0); }\n",
     "shaders/shader1.vert, shaders/shader1.frag: error: vertex shader lacks `main'", 1, 0},
    // Mesa ends these messages with "." on a line of its own.
    {"VaryingNotWritten", "varying vec3 v;\nvoid main() { gl_Position = ftransform(); }\n",
     "varying vec3 v;\nvoid main() { gl_FragColor = vec4(v, 1.0); }\n",
     "shaders/shader1.vert, shaders/shader1.frag: error: fragment shader varying v not written "
     "by vertex shader.",
     -1, 0},
    {"InputNotWritten", "#version 130\nvoid main() { gl_Position = ftransform(); }\n",
     "#version 130\nin vec3 v;\nvoid main() { gl_FragColor = vec4(v, 1.0); }\n",
     "shaders/shader1.vert, shaders/shader1.frag: warning: fragment shader varying v not "
     "written by vertex shader.",
     0, -1},
};

void PrintTo(const SeededLink& s, std::ostream* os) {
    *os << s.name;
}

class SeededLinkFault : public ::testing::TestWithParam<SeededLink> {};

TEST_P(SeededLinkFault, KeepsItsSeverityAndJoinsItsLines) {
    ASSERT_TRUE(shaderCacheOff()) << "run through ctest, with Mesa's shader cache off";
    const SeededLink& s = GetParam();
    std::string log = linkLog(s.vertex, s.fragment);
    Diagnostics located =
        locateLinkLog("shaders/shader1.vert", s.vertex, "shaders/shader1.frag", s.fragment, log);
    ASSERT_FALSE(located.lines.empty()) << log;
    std::istringstream in(located.lines);
    int lines = 0;
    for (std::string line; std::getline(in, line); lines++)
        EXPECT_EQ(line, s.located) << "log:\n" << log;
    // -1: as many as the log has lines.
    EXPECT_EQ(located.errors, s.errors < 0 ? lines : s.errors);
    EXPECT_EQ(located.warnings, s.warnings < 0 ? lines : s.warnings);
}

INSTANTIATE_TEST_SUITE_P(ThisCompiler, SeededLinkFault, ::testing::ValuesIn(seededLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// A program's located diagnostics are made from its last build, once: asked
// again they are the same, a load that is not built yet changes nothing, and
// the next build gives its own.
TEST(LocatedDiagnostics, AreMadeOnceABuildFromThatBuild) {
    Shader& shader = shaders[2];
    auto build = [&](const char* fragment) {
        shader.setVertexStraightThrough();
        shader.loadFragmentShaderFromString(fragment);
        testing::internal::CaptureStdout();
        shader.compileAndLink();
        testing::internal::GetCapturedStdout();
    };
    build("void main() {\n    gl_FragColor = vec4(x);\n}\n");
    const Diagnostics& first = locatedDiagnostics(2);
    std::string firstLines = first.lines;
    EXPECT_TRUE(hasLineStarting(firstLines, "shaders/shader3.frag:2:")) << firstLines;
    EXPECT_EQ(&locatedDiagnostics(2), &first);
    shader.loadFragmentShaderFromString("void main() {\n\n    gl_FragColor = vec4(y);\n}\n");
    EXPECT_EQ(locatedDiagnostics(2).lines, firstLines);
    build("void main() {\n\n    gl_FragColor = vec4(y);\n}\n");
    EXPECT_TRUE(hasLineStarting(locatedDiagnostics(2).lines, "shaders/shader3.frag:3:"))
        << locatedDiagnostics(2).lines;
    build("void main() { gl_FragColor = vec4(1.0); }\n");
    EXPECT_EQ(locatedDiagnostics(2).lines, "");
    EXPECT_TRUE(programBuilt(2));
}

} // namespace
