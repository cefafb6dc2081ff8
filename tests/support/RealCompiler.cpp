#include "RealCompiler.h"

#include <sstream>
#include <vector>

std::string compileLog(GLenum stage, const std::string& source) {
    GLuint object = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(object, 1, &text, nullptr);
    glCompileShader(object);
    GLint length = 0;
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(length > 0 ? length : 1, '\0');
    glGetShaderInfoLog(object, length, nullptr, log.data());
    glDeleteShader(object);
    return log.data();
}

bool hasLineStarting(const std::string& lines, const std::string& start) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}
