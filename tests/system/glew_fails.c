/* Preloaded into the program to make glewInit fail as it does where GLEW
   finds no GL it can use: an error, and not one entry point or flag set. */
#include <GL/glew.h>

GLenum GLEWAPIENTRY glewInit(void) {
    return GLEW_ERROR_NO_GL_VERSION;
}
