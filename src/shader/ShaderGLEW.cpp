#include "shader/Shader.h"

#include "GLSupport.h"

#include <GL/glu.h>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <vector>

const char* Shader::vertexStraightThrough =
    "void main(){gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;"
    "gl_Position = ftransform();}";

Shader::Shader() : _handle(0), _vertexHandle(0), _fragmentHandle(0), _linked(0) {}

Shader::~Shader() {
    if (!hasShaderPrograms())
        return;
    glDeleteObjectARB(_handle);
    glDeleteObjectARB(_vertexHandle);
    glDeleteObjectARB(_fragmentHandle);
}

int Shader::loadVertexShaderFromFile(std::string filename) {
    return loadShaderFile(filename, _vertexCode);
}

int Shader::loadFragmentShaderFromFile(std::string filename) {
    return loadShaderFile(filename, _fragmentCode);
}

void Shader::loadVertexShaderFromString(std::string code) {
    _vertexCode = code;
}

void Shader::loadFragmentShaderFromString(std::string code) {
    _fragmentCode = code;
}

void Shader::setVertexStraightThrough() {
    _vertexCode = vertexStraightThrough;
}

int Shader::loadShaderFile(const std::string& filename, std::string& dest) {
    std::ifstream file(filename.c_str(), std::ios::in | std::ios::binary);
    if (file.fail())
        return -1;
    dest.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    file.close();
    return 0;
}

// Texts without a line end are flushed too, so that a diagnostic is visible at
// once; the info-log blocks continue it on the same line.
static void printAndFlush(const char* text) {
    printf("%s", text);
    fflush(stdout);
}

static void checkGLError() {
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        printf("glError: %s caught\n", (const char*)gluErrorString(err));
        fflush(stdout);
    }
}

// An earlier shader object is still attached to the earlier program, which
// keeps working until a link replaces it: flagged for deletion, the GL frees
// it together with that program.
static void releaseEarlierShader(GLhandleARB handle) {
    if (handle != 0)
        glDeleteObjectARB(handle);
}

// A new shader object of the given type, compiled from the source handed over
// as one NUL-terminated string.
static GLhandleARB compileObject(GLenum type, const std::string& source) {
    const char* code = source.c_str();
    GLhandleARB handle = glCreateShaderObjectARB(type);
    glShaderSourceARB(handle, 1, &code, nullptr);
    glCompileShaderARB(handle);
    checkGLError();
    return handle;
}

void Shader::compileAndLink() {
    if (!hasShaderPrograms())
        return;

    releaseEarlierShader(_vertexHandle);
    _vertexHandle = compileObject(GL_VERTEX_SHADER_ARB, _vertexCode);
    glGetObjectParameterivARB(_vertexHandle, GL_OBJECT_COMPILE_STATUS_ARB, &_linked);
    if (_linked == 0) {
        printAndFlush("Vertex Code Error:");
        printShaderInfoLog(_vertexHandle);
        glDeleteObjectARB(_vertexHandle);
        _vertexHandle = 0;
        return;
    }

    releaseEarlierShader(_fragmentHandle);
    _fragmentHandle = compileObject(GL_FRAGMENT_SHADER_ARB, _fragmentCode);
    glGetObjectParameterivARB(_fragmentHandle, GL_OBJECT_COMPILE_STATUS_ARB, &_linked);
    if (_linked == 0) {
        printAndFlush("Fragment Code Error:");
        printShaderInfoLog(_fragmentHandle);
        glDeleteObjectARB(_fragmentHandle);
        glDeleteObjectARB(_vertexHandle);
        _fragmentHandle = 0;
        _vertexHandle = 0;
        return;
    }

    GLuint earlierProgram = _handle;
    _handle = glCreateProgramObjectARB();
    glAttachObjectARB(_handle, _vertexHandle);
    glAttachObjectARB(_handle, _fragmentHandle);
    glLinkProgramARB(_handle);
    checkGLError();
    glGetObjectParameterivARB(_handle, GL_OBJECT_LINK_STATUS_ARB, &_linked);
    // Validating a program that failed to link empties its log, so it is
    // printed first.
    if (_linked == 0)
        printProgramInfoLog(_handle);
    glValidateProgramARB(_handle);
    // Both stages compiled, so the earlier program is out of use whatever the
    // link gave; deleting it also frees its flagged shader objects.
    if (earlierProgram != 0)
        glDeleteObjectARB(earlierProgram);
    if (_linked == 0) {
        glDeleteObjectARB(_vertexHandle);
        glDeleteObjectARB(_fragmentHandle);
        _fragmentHandle = 0;
        _vertexHandle = 0;
        glDeleteProgram(_handle);
        _handle = 0;
    }
}

void Shader::enableShader() const {
    if (hasShaderPrograms())
        glUseProgramObjectARB(_handle);
}

void Shader::disableShader() const {
    if (hasShaderPrograms())
        glUseProgramObjectARB(0);
}

void Shader::setFloatVariable(GLint location, float value) {
    if (!hasShaderPrograms())
        return;
    glUseProgramObjectARB(_handle);
    glUniform1fARB(location, value);
    glUseProgramObjectARB(0);
}

void Shader::setIntVariable(GLint location, int value) {
    if (!hasShaderPrograms())
        return;
    glUseProgramObjectARB(_handle);
    glUniform1iARB(location, value);
    glUseProgramObjectARB(0);
}

int Shader::getVariableLocation(const char* varName) {
    int result = -1;
    // Asking about program 0 would leave an invalid-value error that the next
    // build reports as its own.
    if (!hasShaderPrograms() || _handle == 0)
        return result;
    glUseProgramObjectARB(_handle);
    result = glGetUniformLocationARB(_handle, varName);
    glUseProgramObjectARB(0);
    return result;
}

// The log buffer holds exactly the length the GL reports, terminating NUL
// included. Only its allocation failing is reported, on the given stream.
static bool allocateInfoLog(std::vector<char>& infoLog, GLint length, std::ostream& stream,
                            const char* subject) {
    try {
        infoLog.resize(length);
    } catch (const std::bad_alloc& failure) {
        stream << "Error: memory allocation failed for " << subject << std::endl;
        stream << " Reason: " << failure.what() << std::endl;
        return false;
    }
    return true;
}

static void printInfoLog(const char* header, GLint length, const std::vector<char>& infoLog) {
    std::cout << header << length << "):" << std::endl;
    std::cout << infoLog.data() << std::endl;
}

void printShaderInfoLog(int _handle) {
    GLint infologLength = 0;
    if (!hasShaderPrograms())
        return;
    glGetObjectParameterivARB(_handle, GL_OBJECT_INFO_LOG_LENGTH_ARB, &infologLength);
    if (infologLength <= 1)
        return;
    std::vector<char> infoLog;
    if (!allocateInfoLog(infoLog, infologLength, std::cerr, "shader info log"))
        return;
    glGetInfoLogARB(_handle, infologLength, nullptr, infoLog.data());
    printInfoLog("Shader InfoLog (", infologLength, infoLog);
}

void printProgramInfoLog(int _handle) {
    GLint infologLength = 0;
    if (!hasShaderPrograms())
        return;
    glGetProgramiv(_handle, GL_INFO_LOG_LENGTH, &infologLength);
    if (infologLength <= 1)
        return;
    std::vector<char> infoLog;
    if (!allocateInfoLog(infoLog, infologLength, std::cout, "shader program info log"))
        return;
    glGetProgramInfoLog(_handle, infologLength, nullptr, infoLog.data());
    printInfoLog("Program InfoLog (", infologLength, infoLog);
}
