// Info logs located by file and line: real logs of this machine's compiler
// for shaders with errors seeded at known lines, and the log lines of the
// other drivers in their documented forms.
#include "Diagnostics.h"
#include "GLTest.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Mesa skips compiling a source it has cached, and the warnings of its log
// with it. Set before the fixture opens the GL.
const bool shaderCacheOff = setenv("MESA_SHADER_CACHE_DISABLE", "true", 1) == 0;

const char fragFile[] = "shaders/shader3.frag";

struct LogCase {
    const char* driver;
    const char* log;
    const char* located; // with fragFile as the file
};

const LogCase logCases[] = {
    // Mesa, as this machine's compiler writes them.
    {"mesa", "0:3(1): error: syntax error, unexpected '}', expecting ',' or ';'\n",
     "shaders/shader3.frag:3:1: error: syntax error, unexpected '}', expecting ',' or ';'\n"},
    {"mesa",
     "0:2(22): error: `x' undeclared\n0:2(17): error: cannot construct `vec4' from a "
     "non-numeric data type\n",
     "shaders/shader3.frag:2:22: error: `x' undeclared\n"
     "shaders/shader3.frag:2:17: error: cannot construct `vec4' from a non-numeric data type\n"},
    {"mesa", "0:5(22): warning: `v' used uninitialized\n",
     "shaders/shader3.frag:5:22: warning: `v' used uninitialized\n"},
    {"mesa", "0:1(1): preprocessor error: #if with no expression\n\n",
     "shaders/shader3.frag:1:1: error: #if with no expression\n"},
    {"mesa", "error: vertex shader lacks `main'\n",
     "shaders/shader3.frag: error: vertex shader lacks `main'\n"},
    // NVIDIA: source string and line, no column, the message's code kept.
    {"nvidia", "0(12) : error C1008: undefined variable \"x\"\n",
     "shaders/shader3.frag:12: error: C1008: undefined variable \"x\"\n"},
    {"nvidia", "0(7) : warning C7050: \"v\" might be used before being initialized\n",
     "shaders/shader3.frag:7: warning: C7050: \"v\" might be used before being initialized\n"},
    {"nvidia",
     "0(4) : error C0000: syntax error, unexpected '}', expecting ',' or ';' at token "
     "\"}\"\r\n0(4) : error C0501: type name expected at token \"}\"\r\n",
     "shaders/shader3.frag:4: error: C0000: syntax error, unexpected '}', expecting ',' or ';' at "
     "token \"}\"\n"
     "shaders/shader3.frag:4: error: C0501: type name expected at token \"}\"\n"},
    {"nvidia", "(0) : error C5052: gl_Position is not accessible in this profile\n",
     "shaders/shader3.frag: error: C5052: gl_Position is not accessible in this profile\n"},
    // Intel and the other 3Dlabs-derived compilers.
    {"intel", "ERROR: 0:12: 'x' : undeclared identifier\n",
     "shaders/shader3.frag:12: error: 'x' : undeclared identifier\n"},
    {"intel", "WARNING: 0:3: 'v' : variable is used before being initialized\n",
     "shaders/shader3.frag:3: warning: 'v' : variable is used before being initialized\n"},
    // AMD: a header line of no known form, numbered messages, a summary
    // without a place.
    {"amd",
     "Fragment shader failed to compile with the following errors:\n"
     "ERROR: 0:12: error(#143) Undeclared identifier: x\n"
     "ERROR: error(#273) 1 compilation errors.  No code generated\n\n",
     "shaders/shader3.frag: Fragment shader failed to compile with the following errors:\n"
     "shaders/shader3.frag:12: error: error(#143) Undeclared identifier: x\n"
     "shaders/shader3.frag: error: error(#273) 1 compilation errors.  No code generated\n"},
    {"amd", "WARNING: 0:4: warning(#402) Implicit truncation of vector from size: 4 to size: 3\n",
     "shaders/shader3.frag:4: warning: warning(#402) Implicit truncation of vector from size: 4 "
     "to size: 3\n"},
    // Apple.
    {"apple",
     "ERROR: 0:9: Use of undeclared identifier 'x'\nERROR: 0:9: Invalid call of "
     "undeclared identifier 'texture3D'\n",
     "shaders/shader3.frag:9: error: Use of undeclared identifier 'x'\n"
     "shaders/shader3.frag:9: error: Invalid call of undeclared identifier 'texture3D'\n"},
    // Blank and empty logs print nothing.
    {"any", "", ""},
    {"any", "\n \r\n\t\n", ""},
    {"any", "something no driver writes", "shaders/shader3.frag: something no driver writes\n"},
};

// Test names show the driver and the case's text, not its bytes.
void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.driver << ": " << ::testing::PrintToString(std::string(c.log));
}

class CompileLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(CompileLog, IsLocatedAsCompilersPrint) {
    EXPECT_EQ(locateCompileLog(fragFile, GetParam().log), GetParam().located);
}

INSTANTIATE_TEST_SUITE_P(Drivers, CompileLog, ::testing::ValuesIn(logCases), [](const auto& info) {
    return std::string(info.param.driver) + std::to_string(info.index);
});

TEST(LinkLog, EveryLineFollowsBothFiles) {
    EXPECT_EQ(locateLinkLog("shaders/shader2.vert", "shaders/shader2.frag",
                            "error: vertex shader lacks `main'\n"
                            "Vertex info\n-----------\n(0) : error C3001: no program defined\n"),
              "shaders/shader2.vert, shaders/shader2.frag: error: vertex shader lacks `main'\n"
              "shaders/shader2.vert, shaders/shader2.frag: error: Vertex info\n"
              "shaders/shader2.vert, shaders/shader2.frag: error: -----------\n"
              "shaders/shader2.vert, shaders/shader2.frag: error: (0) : error C3001: no "
              "program defined\n");
}

struct FirstErrorCase {
    const char* located;
    const char* first;
};

const FirstErrorCase firstErrorCases[] = {
    {"", ""},
    {"a.frag:3:1: error: one\na.frag:4:1: error: two\n", "a.frag:3:1: error: one"},
    {"a.frag:2:1: warning: first\na.frag:5: error: second\n", "a.frag:5: error: second"},
    {"a.frag: header of no known form\n", "a.frag: header of no known form"},
};

void PrintTo(const FirstErrorCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.located));
}

class FirstError : public ::testing::TestWithParam<FirstErrorCase> {};

TEST_P(FirstError, PrefersAnErrorToWarningsAndHeaders) {
    EXPECT_EQ(firstError(GetParam().located), GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(Texts, FirstError, ::testing::ValuesIn(firstErrorCases));

// Errors seeded at known lines of whole files, compiled by the GL at hand.
struct Seeded {
    const char* name;
    GLenum stage;
    const char* source;
    int line;         // of the seeded fault
    const char* kind; // "error" or "warning"
};

const Seeded seeded[] = {
    {"UndeclaredName", GL_FRAGMENT_SHADER,
     "uniform sampler2D colourMap;\n"
     "\n"
     "void main() {\n"
     "    vec4 c = texture2D(colourMap, gl_TexCoord[0].st);\n"
     "    gl_FragColor = c * brightness;\n"
     "}\n",
     5, "error"},
    {"TypeMismatch", GL_VERTEX_SHADER,
     "varying vec3 lightDir;\n"
     "void main() {\n"
     "    gl_Position = ftransform();\n"
     "    lightDir = vec3(0.0);\n"
     "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
     "    int count = 1.5;\n"
     "}\n",
     6, "error"},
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
     14, "error"},
    {"PreprocessorError", GL_FRAGMENT_SHADER,
     "uniform float heightScale;\n"
     "#error seeded here\n"
     "void main() { gl_FragColor = vec4(heightScale); }\n",
     2, "error"},
    {"UninitialisedUse", GL_FRAGMENT_SHADER,
     "#version 120\n"
     "void main() {\n"
     "    float v;\n"
     "    gl_FragColor = vec4(v);\n"
     "}\n",
     4, "warning"},
};

std::string compileLog(GLenum stage, const char* source) {
    GLuint object = glCreateShader(stage);
    glShaderSource(object, 1, &source, nullptr);
    glCompileShader(object);
    GLint length = 0;
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(length > 0 ? length : 1, '\0');
    glGetShaderInfoLog(object, length, nullptr, text.data());
    glDeleteShader(object);
    return text.data();
}

void PrintTo(const Seeded& s, std::ostream* os) {
    *os << s.name;
}

class SeededFault : public ::testing::TestWithParam<Seeded> {};

TEST_P(SeededFault, IsLocatedAtItsLine) {
    ASSERT_TRUE(shaderCacheOff);
    const Seeded& s = GetParam();
    std::string log = compileLog(s.stage, s.source);
    std::string first = firstError(locateCompileLog(fragFile, log));
    std::string place = std::string(fragFile) + ":" + std::to_string(s.line) + ":";
    ASSERT_EQ(first.rfind(place, 0), 0u) << "log: " << log;
    // After the column, the kind.
    size_t kind = first.find(": ", place.size());
    ASSERT_NE(kind, std::string::npos) << first;
    EXPECT_EQ(first.substr(kind + 2, std::string(s.kind).size() + 1), std::string(s.kind) + ":")
        << first;
}

INSTANTIATE_TEST_SUITE_P(ThisCompiler, SeededFault, ::testing::ValuesIn(seeded),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SeededLinkFault, EveryLogLineFollowsBothFiles) {
    const char* vertex = "void helper() {}\n";
    const char* fragment = "void main() { gl_FragColor = vec4(1.0); }\n";
    GLuint program = glCreateProgram();
    GLuint objects[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    glShaderSource(objects[0], 1, &vertex, nullptr);
    glShaderSource(objects[1], 1, &fragment, nullptr);
    for (GLuint object : objects) {
        glCompileShader(object);
        glAttachShader(program, object);
    }
    glLinkProgram(program);
    GLint linked = 1, length = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(length > 0 ? length : 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    glDeleteProgram(program);
    glDeleteShader(objects[0]);
    glDeleteShader(objects[1]);

    ASSERT_EQ(linked, 0);
    std::string located =
        locateLinkLog("shaders/shader1.vert", "shaders/shader1.frag", text.data());
    ASSERT_FALSE(located.empty());
    const std::string prefix = "shaders/shader1.vert, shaders/shader1.frag: error: ";
    EXPECT_EQ(located.rfind(prefix, 0), 0u) << located;
    // Mesa's own "error: " is not repeated.
    EXPECT_EQ(located.find("error: error:"), std::string::npos) << located;
}

} // namespace
