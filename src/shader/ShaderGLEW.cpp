#include "shader/Shader.h"

const char* Shader::vertexStraightThrough =
    "void main(){gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;"
    "gl_Position = ftransform();}";

Shader::Shader() : _handle(0), _vertexHandle(0), _fragmentHandle(0), _linked(0) {}

Shader::~Shader() {}

int Shader::loadVertexShaderFromFile(std::string filename) {
    return loadShaderFile(filename, _vertexCode);
}

int Shader::loadFragmentShaderFromFile(std::string filename) {
    return loadShaderFile(filename, _fragmentCode);
}

void Shader::loadVertexShaderFromString(std::string code) { _vertexCode = code; }

void Shader::loadFragmentShaderFromString(std::string code) { _fragmentCode = code; }

void Shader::setVertexStraightThrough() { _vertexCode = vertexStraightThrough; }

int Shader::loadShaderFile(const std::string& /*filename*/, std::string& /*dest*/) { return -1; }

void Shader::compileAndLink() {}

void Shader::enableShader() const {}

void Shader::disableShader() const {}

void Shader::setFloatVariable(GLint /*location*/, float /*value*/) {}

void Shader::setIntVariable(GLint /*location*/, int /*value*/) {}

int Shader::getVariableLocation(const char* /*varName*/) { return -1; }

void printShaderInfoLog(int /*_handle*/) {}

void printProgramInfoLog(int /*_handle*/) {}
