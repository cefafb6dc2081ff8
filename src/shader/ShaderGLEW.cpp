#include "shader/Shader.h"

#include "platform/GLSupport.h"
#include "platform/RegularFile.h"

#include <GL/glu.h>
#include <cstdio>
#include <iostream>
#include <new>
#include <vector>

const char* Shader::vertexStraightThrough =
    "void main(){gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;"
    "gl_Position = ftransform();}";

bool Shader::keepAllLogs = false;

Shader::Shader() : _handle(0), _vertexHandle(0), _fragmentHandle(0), _linked(0) {}

Shader::~Shader() {
    if (!hasShaderPrograms())
        return;
    glDeleteObjectARB(_handle);
    glDeleteObjectARB(_vertexHandle);
    glDeleteObjectARB(_fragmentHandle);
}

int Shader::loadVertexShaderFromFile(std::string filename) {
    int result = loadShaderFile(filename, _vertexCode);
    _lastBuild.vertexUnreadable = result != 0;
    return result;
}

int Shader::loadFragmentShaderFromFile(std::string filename) {
    int result = loadShaderFile(filename, _fragmentCode);
    _lastBuild.fragmentUnreadable = result != 0;
    return result;
}

void Shader::loadVertexShaderFromString(std::string code) {
    _vertexCode = code;
    _lastBuild.vertexUnreadable = false;
}

void Shader::loadFragmentShaderFromString(std::string code) {
    _fragmentCode = code;
    _lastBuild.fragmentUnreadable = false;
}

void Shader::setVertexStraightThrough() {
    _vertexCode = vertexStraightThrough;
    _lastBuild.vertexUnreadable = false;
}

bool Shader::logsOnStandardError = false;

// Where the build's messages go: standard output, or standard error while
// standard output carries something else (the console's replies).
static FILE* logFile() {
    return Shader::logsOnStandardError ? stderr : stdout;
}

static std::ostream& logStream() {
    return Shader::logsOnStandardError ? std::cerr : std::cout;
}

// A file too large to be a source is read no further than the limit and
// counts as one that cannot be read; only it is said.
int Shader::loadShaderFile(const std::string& filename, std::string& dest) {
    std::string why;
    FileRead read = readRegularFile(filename.c_str(), largestShaderSource, dest, why);
    if (read == FileRead::tooLarge) {
        fprintf(logFile(), "%s: error: not read: %s, the most a shader source may hold\n",
                filename.c_str(), why.c_str());
        fflush(logFile());
    }
    return read == FileRead::done ? 0 : -1;
}

// Texts without a line end are flushed too, so that a diagnostic is visible at
// once; the info-log blocks continue it on the same line.
static void printAndFlush(const char* text) {
    fprintf(logFile(), "%s", text);
    fflush(logFile());
}

static void checkGLError() {
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        fprintf(logFile(), "glError: %s caught\n", (const char*)gluErrorString(err));
        fflush(logFile());
    }
}

// An earlier shader object is still attached to the earlier program, which
// keeps working until a link replaces it: flagged for deletion, the GL frees
// it together with that program.
static void releaseEarlierShader(GLhandleARB handle) {
    if (handle != 0)
        glDeleteObjectARB(handle);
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

// A shader object's log; empty when it has none or its buffer could not be
// allocated.
static std::vector<char> shaderLog(GLhandleARB handle) {
    GLint infologLength = 0;
    std::vector<char> infoLog;
    if (!hasShaderPrograms())
        return infoLog;
    glGetObjectParameterivARB(handle, GL_OBJECT_INFO_LOG_LENGTH_ARB, &infologLength);
    if (infologLength > 1 && allocateInfoLog(infoLog, infologLength, std::cerr, "shader info log"))
        glGetInfoLogARB(handle, infologLength, nullptr, infoLog.data());
    return infoLog;
}

static std::vector<char> programLog(GLuint handle) {
    GLint infologLength = 0;
    std::vector<char> infoLog;
    if (!hasShaderPrograms())
        return infoLog;
    glGetProgramiv(handle, GL_INFO_LOG_LENGTH, &infologLength);
    if (infologLength > 1 &&
        allocateInfoLog(infoLog, infologLength, logStream(), "shader program info log"))
        glGetProgramInfoLog(handle, infologLength, nullptr, infoLog.data());
    return infoLog;
}

static std::string text(const std::vector<char>& infoLog) {
    return infoLog.empty() ? std::string() : std::string(infoLog.data());
}

// Prints a log under its header; returns its text for the build's record.
static std::string printInfoLog(const char* header, const std::vector<char>& infoLog) {
    if (infoLog.empty())
        return std::string();
    logStream() << header << infoLog.size() << "):" << std::endl;
    logStream() << infoLog.data() << std::endl;
    return text(infoLog);
}

static std::string printShaderLog(GLhandleARB handle) {
    return printInfoLog("Shader InfoLog (", shaderLog(handle));
}

static std::string printProgramLog(GLuint handle) {
    return printInfoLog("Program InfoLog (", programLog(handle));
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

// The fragment stage compiled on its own, for its log; the object is not kept
// and the build's outcome stays the vertex stage's failure.
static void tryFragmentStage(const std::string& source, BuildRecord& record) {
    GLhandleARB handle = compileObject(GL_FRAGMENT_SHADER_ARB, source);
    GLint compiled = 0;
    glGetObjectParameterivARB(handle, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    record.fragmentTried = true;
    record.fragmentCompiled = compiled != 0;
    if (compiled == 0) {
        printAndFlush("Fragment Code Error:");
        record.fragmentLog = printShaderLog(handle);
    } else {
        record.fragmentLog = text(shaderLog(handle));
    }
    glDeleteObjectARB(handle);
}

void Shader::compileAndLink() {
    _lastBuild.number++;
    _lastBuild.vertexCompiled = _lastBuild.fragmentTried = _lastBuild.fragmentCompiled = false;
    _lastBuild.linked = false;
    _lastBuild.vertexLog.clear();
    _lastBuild.fragmentLog.clear();
    _lastBuild.linkLog.clear();
    if (!hasShaderPrograms())
        return;

    releaseEarlierShader(_vertexHandle);
    _vertexHandle = compileObject(GL_VERTEX_SHADER_ARB, _vertexCode);
    glGetObjectParameterivARB(_vertexHandle, GL_OBJECT_COMPILE_STATUS_ARB, &_linked);
    if (_linked == 0) {
        printAndFlush("Vertex Code Error:");
        _lastBuild.vertexLog = printShaderLog(_vertexHandle);
        glDeleteObjectARB(_vertexHandle);
        _vertexHandle = 0;
        if (keepAllLogs)
            tryFragmentStage(_fragmentCode, _lastBuild);
        return;
    }
    _lastBuild.vertexCompiled = true;
    if (keepAllLogs)
        _lastBuild.vertexLog = text(shaderLog(_vertexHandle));

    releaseEarlierShader(_fragmentHandle);
    _fragmentHandle = compileObject(GL_FRAGMENT_SHADER_ARB, _fragmentCode);
    glGetObjectParameterivARB(_fragmentHandle, GL_OBJECT_COMPILE_STATUS_ARB, &_linked);
    _lastBuild.fragmentTried = true;
    if (_linked == 0) {
        printAndFlush("Fragment Code Error:");
        _lastBuild.fragmentLog = printShaderLog(_fragmentHandle);
        glDeleteObjectARB(_fragmentHandle);
        glDeleteObjectARB(_vertexHandle);
        _fragmentHandle = 0;
        _vertexHandle = 0;
        return;
    }

    _lastBuild.fragmentCompiled = true;
    if (keepAllLogs)
        _lastBuild.fragmentLog = text(shaderLog(_fragmentHandle));

    GLuint earlierProgram = _handle;
    _handle = glCreateProgramObjectARB();
    glAttachObjectARB(_handle, _vertexHandle);
    glAttachObjectARB(_handle, _fragmentHandle);
    glLinkProgramARB(_handle);
    checkGLError();
    glGetObjectParameterivARB(_handle, GL_OBJECT_LINK_STATUS_ARB, &_linked);
    // Validating a program that failed to link empties its log, so it is
    // printed first.
    _lastBuild.linked = _linked != 0;
    if (_linked == 0)
        _lastBuild.linkLog = printProgramLog(_handle);
    else if (keepAllLogs)
        _lastBuild.linkLog = text(programLog(_handle));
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

void printShaderInfoLog(int _handle) {
    printShaderLog(_handle);
}

void printProgramInfoLog(int _handle) {
    printProgramLog(_handle);
}
