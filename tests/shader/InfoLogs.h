// Sources the shader tests build, and what the GL logs for them, found with
// the test's own GL objects so that expected output does not depend on the
// code under test.
#pragma once

#include <GL/glew.h>
#include <algorithm>
#include <string>
#include <vector>

inline const char redFragment[] = "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }";
inline const char greenFragment[] = "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }";
inline const char goodVertex[] = "void main() { gl_Position = ftransform(); }";
inline const char brokenVertex[] = "void main() { gl_Position = ftransform() }";
inline const char brokenFragment[] = "void main() { gl_FragColor = vec4(1.0) }";
// Compiles, but a program needs a main in every stage.
inline const char vertexWithoutMain[] = "void helper() {}";

struct InfoLog {
    GLint length; // as the GL reports it, terminating NUL included
    std::string text;
};

inline InfoLog readShaderLog(GLuint object) {
    InfoLog log = {0, ""};
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &log.length);
    std::vector<char> text(std::max(log.length, 1));
    glGetShaderInfoLog(object, log.length, nullptr, text.data());
    log.text = text.data();
    return log;
}

inline GLuint compiledShader(GLenum type, const std::string& source) {
    GLuint object = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(object, 1, &text, nullptr);
    glCompileShader(object);
    return object;
}

inline InfoLog shaderLog(GLenum type, const std::string& source) {
    GLuint object = compiledShader(type, source);
    InfoLog log = readShaderLog(object);
    glDeleteShader(object);
    return log;
}

// Read right after the link, before anything else can touch it.
inline InfoLog programLog(const std::string& vertex, const std::string& fragment) {
    GLuint program = glCreateProgram();
    GLuint shaders[2] = {compiledShader(GL_VERTEX_SHADER, vertex),
                         compiledShader(GL_FRAGMENT_SHADER, fragment)};
    glAttachShader(program, shaders[0]);
    glAttachShader(program, shaders[1]);
    glLinkProgram(program);
    InfoLog log = {0, ""};
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &log.length);
    std::vector<char> text(std::max(log.length, 1));
    glGetProgramInfoLog(program, log.length, nullptr, text.data());
    log.text = text.data();
    glDeleteProgram(program);
    glDeleteShader(shaders[0]);
    glDeleteShader(shaders[1]);
    return log;
}

// The block the info-log printers write; nothing for an empty log.
inline std::string logBlock(const char* header, const InfoLog& log) {
    if (log.length <= 1)
        return "";
    return header + std::to_string(log.length) + "):\n" + log.text + "\n";
}
