#include "platform/GLSupport.h"

#include <cstdio>
#include <cstring>

// Each capability names what the GL lacks for it, or nullptr.

static const char* missingMultitexture() {
    return GLEW_VERSION_1_3 && glActiveTexture ? nullptr : "glActiveTexture (OpenGL 1.3)";
}

static const char* missingPointParameters() {
    return GLEW_VERSION_1_4 && glPointParameterf && glPointParameterfv
               ? nullptr
               : "glPointParameterf (OpenGL 1.4)";
}

// Asked of the extension, not of the version: a GL can claim 2.0 and still
// refuse GL_POINT_SPRITE (Mesa with its extensions overridden does).
static const char* missingPointSprites() {
    return GLEW_ARB_point_sprite ? nullptr : "GL_ARB_point_sprite";
}

static const char* missingSpriteOrigin() {
    return GLEW_VERSION_2_0 && glPointParameterf ? nullptr
                                                 : "GL_POINT_SPRITE_COORD_ORIGIN (OpenGL 2.0)";
}

// Without sprites their origin does not matter.
static const char* missingSpriteOriginOfSprites() {
    return hasPointSprites() ? missingSpriteOrigin() : nullptr;
}

static const char* missingShaderPrograms() {
    if (!GLEW_ARB_shading_language_100)
        return "GL_ARB_shading_language_100";
    if (!GLEW_ARB_shader_objects)
        return "GL_ARB_shader_objects";
    if (!GLEW_ARB_vertex_shader)
        return "GL_ARB_vertex_shader";
    if (!GLEW_VERSION_2_0 || !glVertexAttrib3f || !glDeleteProgram || !glGetProgramiv ||
        !glGetProgramInfoLog)
        return "glVertexAttrib3f (OpenGL 2.0)";
    return nullptr;
}

bool hasMultitexture() {
    return missingMultitexture() == nullptr;
}

bool hasPointParameters() {
    return missingPointParameters() == nullptr;
}

bool hasPointSprites() {
    return missingPointSprites() == nullptr;
}

bool hasSpriteOrigin() {
    return missingSpriteOrigin() == nullptr;
}

bool hasShaderPrograms() {
    return missingShaderPrograms() == nullptr;
}

// Only the benchmark asks, and it says which clock it used: nothing to report.
bool hasTimerQueries() {
    return GLEW_ARB_timer_query && glGenQueries && glDeleteQueries && glBeginQuery && glEndQuery &&
           glGetQueryObjectui64v;
}

struct Capability {
    const char* (*missing)();
    const char* without; // what is drawn instead
};

static const Capability capabilities[] = {
    {missingMultitexture, "drawing the surface without its normal map"},
    {missingShaderPrograms, "drawing the surface without shaders"},
    {missingPointSprites, "drawing the rain's sprites as plain points"},
    {missingPointParameters, "the rain's points keep one size at every distance"},
    {missingSpriteOriginOfSprites, "the rain's sprites are drawn flipped top to bottom"},
};

void reportGLSupport(GLenum glewStatus) {
    const char* version = nullptr;
    for (const Capability& c : capabilities) {
        const char* missing = c.missing();
        if (missing == nullptr)
            continue;
        // Asked only here: where nothing is missing, no GL call is made.
        // Only the number: "4.5 (Compatibility Profile) Mesa ..." gives "4.5".
        if (version == nullptr)
            version = (const char*)glGetString(GL_VERSION);
        int length = version ? (int)strcspn(version, " ") : 0;
        fprintf(stderr, "rainwright: GL %.*s%s lacks %s: %s\n", length, version ? version : "",
                glewStatus == GLEW_OK ? "" : " without GLEW", missing, c.without);
    }
}

std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? (const char*)text : "unknown";
}
