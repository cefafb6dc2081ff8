// Runs every shader operation once in a small window, for the test that hides
// GLSL from the GL. It prints nothing on standard output itself; its findings
// go to standard error as one line.
#include <GL/glew.h>
#include <GL/glut.h>

#include "shader/Shader.h"

#include <cstdio>

struct ShaderInspector {
    static void report(const Shader& s, int location) {
        fprintf(stderr, "glsl %d, handles %u %u %u, status %d, location %d\n",
                (int)GLEW_ARB_shading_language_100, s._handle, s._vertexHandle, s._fragmentHandle,
                s._linked, location);
    }
};

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("shader without GLSL");
    glewInit();
    // Marks the start of the shader operations in a recording of the calls.
    glFinish();
    {
        Shader shader;
        shader.setVertexStraightThrough();
        shader.loadFragmentShaderFromString("uniform float level;\n"
                                            "void main() { gl_FragColor = vec4(level); }");
        shader.compileAndLink();
        int location = shader.getVariableLocation("level");
        shader.setFloatVariable(location, 0.5f);
        shader.setIntVariable(location, 1);
        shader.enableShader();
        shader.disableShader();
        ShaderInspector::report(shader, location);
    }
    glFinish();
    return 0;
}
