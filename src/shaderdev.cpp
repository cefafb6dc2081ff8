#include "shaderdev.h"

#include "platform/GLSupport.h"
#include "png/PNGImage.h"

#include <GL/glu.h>
#include <cstdio>
#include <memory>

bool initialized = false;
int textures[maxSets][2] = {};
float textures_param[maxSets][2] = {};
Shader shaders[numberOfShaders];
int selectedTex = 0;
int selectedShader = 0;
void (*shaderUpdated)(int k) = nullptr;
// After shaders: destroyed before them at exit.
static std::unique_ptr<Shader> addedShaders[maxShaders - numberOfShaders];
static int shaderTotal = numberOfShaders;

int registerImage(const char* filename) {
    PNGImage anImage(filename);

    GLuint glName = 0;
    glGenTextures(1, &glName);
    if (glName == 0)
        return 0;

    glBindTexture(GL_TEXTURE_2D, glName);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    int bits = anImage.numberOfBitsPerPixel();
    if (bits != 24 && bits != 32)
        return -1;

    GLenum err = uploadImage(anImage);
    if (err != GL_NO_ERROR) {
        printf("glError in registerImage: %s caught\n", (const char*)gluErrorString(err));
        fflush(stdout);
    }
    return (int)glName;
}

GLenum uploadImage(const PNGImage& image) {
    int bits = image.numberOfBitsPerPixel();
    GLenum format = bits == 24 ? GL_RGB : GL_RGBA;
    // The rows are tightly packed; the GL's default alignment of 4 would read
    // RGB rows of other widths past the end of the buffer.
    bool unaligned = (image.width() * (bits / 8)) % 4 != 0;
    GLint oldAlignment = 4;
    if (unaligned) {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, format, image.width(), image.height(), 0, format,
                 GL_UNSIGNED_BYTE, image.data());
    GLenum err = glGetError();
    if (unaligned)
        glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
    return err;
}

void loadResources() {
    for (int set = 0; set < numberOfSets; set++)
        for (int map = 0; map < 2; map++)
            textures[set][map] = registerImage(textureFiles[set][map]);

    setTextureParameters(0, 0.04f, -0.02f);
    setTextureParameters(1, 0.1f, -0.1f);

    loadShaders();
    initialized = true;
}

void setTextureParameters(int set, float heightScale, float perspectiveBias) {
    textures_param[set][0] = heightScale;
    textures_param[set][1] = perspectiveBias;
}

void loadShaders() {
    for (int k = 0; k < numberOfShaders; k++) {
        shaders[k].loadVertexShaderFromFile(vertexFiles[k]);
        shaders[k].loadFragmentShaderFromFile(fragmentFiles[k]);
        shaders[k].compileAndLink();
    }
    updateSelectedShader();
}

void selectShader(int shader) {
    if (shader == 0)
        selectedTex = 1;
    else if (shader >= 1 && shader <= numberOfShaders)
        selectedShader = shader - 1;
    else if (shader == 9)
        selectedTex = 0;
    updateSelectedShader();
}

void selectProgram(int k) {
    if (k >= 0 && k < shaderTotal)
        selectedShader = k;
    updateSelectedShader();
}

Shader& shaderOf(int k) {
    return k < numberOfShaders ? shaders[k] : *addedShaders[k - numberOfShaders];
}

int shaderCount() {
    return shaderTotal;
}

int addShader() {
    addedShaders[shaderTotal - numberOfShaders] = std::make_unique<Shader>();
    return shaderTotal++;
}

void updateSelectedShader() {
    updateShader(selectedShader);
}

void updateShader(int k) {
    if (!initialized)
        return;

    Shader& shader = shaderOf(k);
    int location = shader.getVariableLocation(workbenchUniforms[0]);
    if (location >= 0)
        shader.setIntVariable(location, 0);
    location = shader.getVariableLocation(workbenchUniforms[1]);
    if (location >= 0)
        shader.setIntVariable(location, 1);
    location = shader.getVariableLocation(workbenchUniforms[2]);
    if (location >= 0)
        shader.setFloatVariable(location, textures_param[selectedTex][1]);
    location = shader.getVariableLocation(workbenchUniforms[3]);
    if (location >= 0)
        shader.setFloatVariable(location, textures_param[selectedTex][0]);
    if (shaderUpdated)
        shaderUpdated(k);
}

// Sets a constant vertex attribute of the program, if it has one. Asking for an
// attribute the program lacks, or of no program, would leave a GL error that
// the next shader build reports as its own.
static void setConstantAttribute(GLuint program, const char* name, float x, float y, float z) {
    if (program == 0)
        return;
    GLint location = glGetAttribLocationARB(program, name);
    if (location >= 0)
        glVertexAttrib3f(location, x, y, z);
}

void drawShader() {
    drawShaderOf(selectedShader);
}

void drawShaderOf(int k) {
    drawSurfaceWith(shaderOf(k));
}

void drawSurfaceWith(Shader& shader) {
    if (!initialized)
        return;

    // A GL without a second unit draws the surface without its normal map.
    if (hasMultitexture())
        glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textures[selectedTex][0]);
    if (hasMultitexture()) {
        glActiveTexture(GL_TEXTURE1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textures[selectedTex][1]);
    }

    shader.enableShader();
    glColor3f(1.0f, 1.0f, 1.0f);
    // The tangent runs along +y and the binormal along +x.
    setConstantAttribute(shader.getHandle(), "Tangent", 0.0f, 1.0f, 0.0f);
    setConstantAttribute(shader.getHandle(), "Binormal", 1.0f, 0.0f, 0.0f);
    glNormal3f(0.0f, 0.0f, 1.0f);

    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-5.0f, -5.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(5.0f, -5.0f, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-5.0f, 5.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(5.0f, 5.0f, 0.0f);
    glEnd();

    shader.disableShader();
    glDisable(GL_TEXTURE_2D);
    if (hasMultitexture()) {
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_TEXTURE_2D);
    }
}
