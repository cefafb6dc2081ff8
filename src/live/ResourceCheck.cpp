#include "live/ResourceCheck.h"

#include "ParticleSystem.h"
#include "live/Diagnostics.h"
#include "materials/Material.h"
#include "platform/GLSupport.h"
#include "shaderdev.h"

#include <GL/glew.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

static const ParticleSystem* rain = nullptr;

void setRainSystem(const ParticleSystem& system) {
    rain = &system;
}

int* workbenchTexture(const InputFile& image) {
    return image.set >= 0 ? &textures[image.set][image.map] : nullptr;
}

int imageTexture(const InputFile& image) {
    const int* slot = workbenchTexture(image);
    if (slot)
        return *slot;
    return rain ? rain->getParticleTexture() : -1;
}

bool imageLoaded(const InputFile& image) {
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

// The images of the input files that did not load, in order.
static std::vector<const InputFile*> imagesNotLoaded() {
    std::vector<const InputFile*> missing;
    for (int i = 0; i < inputFileCount(); i++)
        if (inputFile(i).kind == InputFile::image && !imageLoaded(inputFile(i)))
            missing.push_back(&inputFile(i));
    return missing;
}

static int imageCount() {
    int images = 0;
    for (int i = 0; i < inputFileCount(); i++)
        images += inputFile(i).kind == InputFile::image;
    return images;
}

bool programBuilt(int k) {
    return shaders[k].lastBuild().linked;
}

int countFailures() {
    int failures = (int)imagesNotLoaded().size();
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

// Made from the record of program k's last build.
static Diagnostics locate(int k) {
    const std::string& vertex = sourcePath(k, InputFile::vertexSource);
    const std::string& fragment = sourcePath(k, InputFile::fragmentSource);
    if (!hasShaderPrograms())
        return said(vertex + ", " + fragment, "error", "the GL cannot run GLSL programs");
    const Shader& shader = shaders[k];
    const BuildRecord& build = shader.lastBuild();
    Diagnostics out = stageDiagnostics(vertex, shader.vertexCode(), build.vertexUnreadable,
                                       build.vertexCompiled, build.vertexLog);
    if (build.fragmentTried)
        out += stageDiagnostics(fragment, shader.fragmentCode(), build.fragmentUnreadable,
                                build.fragmentCompiled, build.fragmentLog);
    if (build.vertexCompiled && build.fragmentCompiled) {
        Diagnostics located = locateLinkLog(vertex, shader.vertexCode(), fragment,
                                            shader.fragmentCode(), build.linkLog);
        out +=
            build.linked ? located : withError(located, vertex + ", " + fragment, "does not link");
    }
    return out;
}

// The located diagnostics of each program, and the build they were made of.
struct Located {
    bool made = false;
    unsigned build = 0;
    Diagnostics diagnostics;
};
static Located located[numberOfShaders];

const Diagnostics& locatedDiagnostics(int k) {
    unsigned build = shaders[k].lastBuild().number;
    if (!located[k].made || located[k].build != build)
        located[k] = {true, build, locate(k)};
    return located[k].diagnostics;
}

std::string firstBuildError() {
    for (int k = 0; k < numberOfShaders; k++)
        if (!programBuilt(k))
            return locatedDiagnostics(k).firstError;
    return "";
}

bool reportResources() {
    // The messages on standard output come first, also in a terminal; the
    // image loader's end in no line break, so what follows starts a line.
    std::vector<const InputFile*> missing = imagesNotLoaded();
    if (!missing.empty())
        putchar('\n');
    fflush(stdout);
    bool allBuilt = true;
    for (int k = 0; k < numberOfShaders; k++) {
        fputs(locatedDiagnostics(k).lines.c_str(), stderr);
        allBuilt = programBuilt(k) && allBuilt;
    }
    for (const InputFile* image : missing)
        fprintf(stderr, "%s: error: not loaded\n", image->path.c_str());
    // A material's failure was said when it was loaded.
    return allBuilt && missing.empty() && materialFailures() == 0;
}

// Mesa's cache and its older name, and NVIDIA's disk cache.
static const char* const shaderCachesOff[][2] = {
    {"MESA_SHADER_CACHE_DISABLE", "true"},
    {"MESA_GLSL_CACHE_DISABLE", "true"},
    {"__GL_SHADER_DISK_CACHE", "0"},
};

void turnOffShaderCaches() {
    for (const auto& variable : shaderCachesOff)
        setenv(variable[0], variable[1], 0);
}
