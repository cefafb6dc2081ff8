#include "ResourceCheck.h"

#include "GLSupport.h"
#include "main.h"
#include "shaderdev.h"

#include <GL/glew.h>
#include <fstream>
#include <iterator>

static const int programCount = 8;

static bool readFile(const std::string& fileName, std::string& text) {
    std::ifstream file(fileName, std::ios::in | std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

static std::string infoLog(GLhandleARB object) {
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length <= 1)
        return std::string();
    std::string log((size_t)length, '\0');
    glGetInfoLogARB(object, length, nullptr, &log[0]);
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

// Compiles one stage from its file; 0 when it did not compile.
static GLhandleARB compileStage(GLenum type, const std::string& fileName, bool& compiled,
                                std::string& log) {
    compiled = false;
    std::string source;
    if (!readFile(fileName, source)) {
        log = fileName + " could not be read";
        return 0;
    }
    GLhandleARB stage = glCreateShaderObjectARB(type);
    const GLcharARB* text = source.c_str();
    glShaderSourceARB(stage, 1, &text, nullptr);
    glCompileShaderARB(stage);
    GLint status = 0;
    glGetObjectParameterivARB(stage, GL_OBJECT_COMPILE_STATUS_ARB, &status);
    log = infoLog(stage);
    compiled = status != 0;
    if (compiled)
        return stage;
    glDeleteObjectARB(stage);
    return 0;
}

ProgramStatus checkProgram(int k) {
    ProgramStatus result{false, false, false, "", "", ""};
    if (!hasShaderPrograms()) {
        result.vertexLog = result.fragmentLog = "the GL cannot run GLSL programs";
        return result;
    }
    GLhandleARB vertex =
        compileStage(GL_VERTEX_SHADER_ARB, vertexFiles[k], result.vertexCompiled, result.vertexLog);
    GLhandleARB fragment = compileStage(GL_FRAGMENT_SHADER_ARB, fragmentFiles[k],
                                        result.fragmentCompiled, result.fragmentLog);
    if (vertex && fragment) {
        GLhandleARB program = glCreateProgramObjectARB();
        glAttachObjectARB(program, vertex);
        glAttachObjectARB(program, fragment);
        glLinkProgramARB(program);
        GLint status = 0;
        glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &status);
        result.linked = status != 0;
        result.linkLog = infoLog(program);
        glDeleteObjectARB(program);
    }
    if (vertex)
        glDeleteObjectARB(vertex);
    if (fragment)
        glDeleteObjectARB(fragment);
    return result;
}

bool imageLoaded(int name) {
    // Binding a name that is not a texture would make it one.
    if (name <= 0 || !glIsTexture((GLuint)name))
        return false;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, (GLuint)name);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, (GLuint)bound);
    return width > 0;
}

int countFailures() {
    const int images[] = {textures[0][0], textures[0][1], textures[1][0], textures[1][1],
                          pSystem.getParticleTexture()};
    int failures = 0;
    for (int name : images)
        failures += imageLoaded(name) ? 0 : 1;
    for (int k = 0; k < programCount; k++)
        failures += checkProgram(k).linked ? 0 : 1;
    return failures;
}
