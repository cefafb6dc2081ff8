// What the GL at hand offers of the calls beyond OpenGL 1.1 that the program
// makes. GLEW leaves an entry point NULL where the GL's version or extensions
// lack it; the callers test these before such calls and draw without them.
// GLEW's flags and entry points are plain variables: asking makes no GL call.
#pragma once

#include <GL/glew.h>
#include <string>

bool hasMultitexture();    // glActiveTexture: the surface's second unit
bool hasPointParameters(); // glPointParameterf/fv: the sprites' size
bool hasPointSprites();    // GL_POINT_SPRITE: the rain's textured points
bool hasSpriteOrigin();    // GL_POINT_SPRITE_COORD_ORIGIN
bool hasShaderPrograms();  // GLSL and the GL 2.0 calls that build and feed it
bool hasTimerQueries();    // GL_ARB_timer_query: the benchmark's times of the GL's own

// The GL's own words of itself (GL_RENDERER, GL_VERSION), "unknown" where it
// gives none.
std::string glText(GLenum name);

// Says on standard error, one line each, what the GL lacks and what is drawn
// without it; nothing where it lacks nothing. Called once, after glewInit
// gave glewStatus.
void reportGLSupport(GLenum glewStatus);
