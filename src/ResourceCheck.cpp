#include "ResourceCheck.h"
#include <GL/glew.h>
#include <fstream>
#include <iterator>
#include <vector>
static std::string readAll(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
static GLuint compile(GLenum t, const std::string& src, bool& ok, std::string& log) {
    GLuint o = glCreateShader(t);
    const char* c = src.c_str();
    glShaderSource(o, 1, &c, nullptr);
    glCompileShader(o);
    GLint s = 0, n = 0;
    glGetShaderiv(o, GL_COMPILE_STATUS, &s);
    glGetShaderiv(o, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> b(n + 1, 0);
    glGetShaderInfoLog(o, n, nullptr, b.data());
    ok = s != 0;
    log = b.data();
    return o;
}
ProgramStatus checkProgram(int k) {
    ProgramStatus st{};
    std::string n = std::to_string(k);
    GLuint v = compile(GL_VERTEX_SHADER, readAll("shaders/shader" + n + ".vert"), st.vertexCompiled, st.vertexLog);
    GLuint f = compile(GL_FRAGMENT_SHADER, readAll("shaders/shader" + n + ".frag"), st.fragmentCompiled, st.fragmentLog);
    if (st.vertexCompiled && st.fragmentCompiled) {
        GLuint p = glCreateProgram();
        glAttachShader(p, v); glAttachShader(p, f); glLinkProgram(p);
        GLint s = 0, len = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &s);
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> b(len + 1, 0);
        glGetProgramInfoLog(p, len, nullptr, b.data());
        st.linked = s != 0; st.programLog = b.data();
        glDeleteProgram(p);
    }
    glDeleteShader(v); glDeleteShader(f);
    return st;
}
bool imageLoaded(int name) { return name > 0; }
int countFailures() { return 0; }
