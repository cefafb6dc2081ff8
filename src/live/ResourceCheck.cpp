#include "live/ResourceCheck.h"

#include "ParticleSystem.h"
#include "live/Diagnostics.h"
#include "materials/Material.h"
#include "platform/GLSupport.h"
#include "shaderdev.h"

#include <GL/glew.h>
#include <cstdio>

static const int mapsPerSet = 2;
static const ParticleSystem* rain = nullptr;

void setRainSystem(const ParticleSystem& system) {
    rain = &system;
}

int imageCount() {
    return numberOfSets * mapsPerSet + 1;
}

const char* imagePath(int image) {
    if (image < numberOfSets * mapsPerSet)
        return textureFiles[image / mapsPerSet][image % mapsPerSet];
    return particleImage;
}

int* workbenchTexture(int image) {
    if (image < numberOfSets * mapsPerSet)
        return &textures[image / mapsPerSet][image % mapsPerSet];
    return nullptr;
}

int imageTexture(int image) {
    const int* slot = workbenchTexture(image);
    if (slot)
        return *slot;
    return rain ? rain->getParticleTexture() : -1;
}

bool imageLoaded(int image) {
    int name = imageTexture(image);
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

bool programBuilt(int k) {
    return shaders[k].lastBuild().linked;
}

int countFailures() {
    int failures = 0;
    for (int image = 0; image < imageCount(); image++)
        failures += imageLoaded(image) ? 0 : 1;
    for (int k = 0; k < numberOfShaders; k++)
        failures += programBuilt(k) ? 0 : 1;
    return failures + materialFailures();
}

void reportFailureCount(int failures) {
    if (failures == 0)
        return;
    if (materialCount() == 0)
        fprintf(stderr, "rainwright: %d of the %d images and %d programs did not load or build\n",
                failures, imageCount(), numberOfShaders);
    else
        fprintf(stderr,
                "rainwright: %d of the %d images, %d programs and %d %s did not load or build\n",
                failures, imageCount(), numberOfShaders, materialCount(),
                materialCount() == 1 ? "material" : "materials");
}

// A line of the program's own, where the GL gave none.
static Diagnostics said(const std::string& file, const char* severity, const char* what) {
    Diagnostics d;
    d.lines = file + ": " + severity + ": " + what + "\n";
    if (std::string(severity) == "error") {
        d.errors = 1;
        d.firstError = d.lines.substr(0, d.lines.size() - 1);
    } else {
        d.warnings = 1;
    }
    return d;
}

// Where the GL's log of a failure says no error, the failure still has one.
static Diagnostics withError(Diagnostics located, const std::string& file, const char* what) {
    if (located.errors == 0)
        located += said(file, "error", what);
    return located;
}

// One stage: a file that could not be read, the errors of a failed compile,
// or the warnings of one that succeeded.
static Diagnostics stageDiagnostics(const std::string& file, const std::string& source,
                                    bool unreadable, bool compiled, const std::string& log) {
    if (unreadable && !compiled)
        return said(file, "error", "cannot be read");
    Diagnostics out;
    if (unreadable)
        out = said(file, "warning", "cannot be read; the source read before is built");
    Diagnostics located = locateCompileLog(file, source, log);
    out += compiled ? located : withError(located, file, "does not compile");
    return out;
}

Diagnostics locatedDiagnostics(int k) {
    const std::string vertex = vertexFiles[k], fragment = fragmentFiles[k];
    if (!hasShaderPrograms())
        return said(vertex + ", " + fragment, "error", "the GL cannot run GLSL programs");
    const Shader& shader = shaders[k];
    const BuildRecord& build = shader.lastBuild();
    Diagnostics out = stageDiagnostics(vertex, shader.vertexCode(), build.vertexUnreadable,
                                       build.vertexCompiled, build.vertexLog);
    // A fragment stage after a vertex stage that failed was not compiled.
    if (build.vertexCompiled)
        out += stageDiagnostics(fragment, shader.fragmentCode(), build.fragmentUnreadable,
                                build.fragmentCompiled, build.fragmentLog);
    if (build.fragmentCompiled) {
        Diagnostics located = locateLinkLog(vertex, shader.vertexCode(), fragment,
                                            shader.fragmentCode(), build.linkLog);
        out +=
            build.linked ? located : withError(located, vertex + ", " + fragment, "does not link");
    }
    return out;
}

bool reportResources() {
    // The messages on standard output come first, also in a terminal; the
    // image loader's end in no line break, so what follows starts a line.
    bool allLoaded = true;
    for (int image = 0; image < imageCount(); image++)
        allLoaded = imageLoaded(image) && allLoaded;
    if (!allLoaded)
        putchar('\n');
    fflush(stdout);
    bool allBuilt = true;
    for (int k = 0; k < numberOfShaders; k++) {
        fputs(locatedDiagnostics(k).lines.c_str(), stderr);
        allBuilt = programBuilt(k) && allBuilt;
    }
    for (int image = 0; image < imageCount(); image++)
        if (!imageLoaded(image))
            fprintf(stderr, "%s: error: not loaded\n", imagePath(image));
    // A material's failure was said when it was loaded.
    return allBuilt && allLoaded && materialFailures() == 0;
}
