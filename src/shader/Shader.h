// One GLSL program built from a vertex and a fragment source through the
// ARB shader-object extension. Every GL operation is a no-op where the GL
// cannot run the program's shaders: without GLSL, or without the GL 2.0 calls
// made around them (hasShaderPrograms).
#pragma once

#include <GL/glew.h>
#include <cstddef>
#include <string>

// Far above any real shader's: a file larger than this is not read.
inline constexpr size_t largestShaderSource = size_t(4) << 20;

// What the last build of a Shader gave, for the tools that report on it: each
// stage's outcome and the program's, with the GL's logs. A stage after one
// that failed is compiled only while Shader::keepAllLogs is set, to be
// reported: the build goes no further. The logs of failures are the ones the
// build prints; those of a stage that compiled and of a link that succeeded,
// which hold only warnings, are read only while Shader::keepAllLogs is set.
struct BuildRecord {
    unsigned number = 0;           // of the builds of this Shader: each has its own
    bool vertexUnreadable = false; // the last file load failed: the earlier source stays
    bool fragmentUnreadable = false;
    bool vertexCompiled = false;
    bool fragmentTried = false; // the fragment stage was compiled
    bool fragmentCompiled = false;
    bool linked = false;
    std::string vertexLog;
    std::string fragmentLog;
    std::string linkLog;
};

class Shader {
  public:
    Shader();
    ~Shader();

    int loadVertexShaderFromFile(std::string filename);
    int loadFragmentShaderFromFile(std::string filename);
    void loadVertexShaderFromString(std::string code);
    void loadFragmentShaderFromString(std::string code);
    void setVertexStraightThrough();

    void compileAndLink();
    void enableShader() const;
    void disableShader() const;

    // The uniform calls leave program 0 bound.
    void setFloatVariable(GLint location, float value);
    void setIntVariable(GLint location, int value);
    int getVariableLocation(const char* varName);

    GLuint getHandle() const { return _handle; }

    const BuildRecord& lastBuild() const { return _lastBuild; }
    const std::string& vertexCode() const { return _vertexCode; }
    const std::string& fragmentCode() const { return _fragmentCode; }

    // Reading the logs of what built, and compiling the fragment stage after
    // a vertex stage that failed, cost GL calls that a plain build does not
    // make; off unless a tool reports every error and warning.
    static bool keepAllLogs;
    // The build's messages go to standard error instead of standard output.
    static bool logsOnStandardError;

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

  private:
    int loadShaderFile(const std::string& filename, std::string& dest);

    std::string _vertexCode;
    std::string _fragmentCode;
    GLuint _handle;
    GLuint _vertexHandle;
    GLuint _fragmentHandle;
    GLint _linked;
    BuildRecord _lastBuild;

    static const char* vertexStraightThrough;

    friend struct ShaderInspector; // lets the tests read the private state
};

// Print the GL's info log of a shader or program object, if it has one.
void printShaderInfoLog(int _handle);
void printProgramInfoLog(int _handle);
