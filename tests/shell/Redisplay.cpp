#include "Redisplay.h"

#include <GL/glew.h>
#include <GL/glut.h>

static int framesAsked = 0;

// A request is counted, then handed on to GLUT unchanged.
extern "C" void __real_glutPostRedisplay();
extern "C" void __wrap_glutPostRedisplay() {
    framesAsked++;
    __real_glutPostRedisplay();
}

void watchFrames() {
    framesAsked = 0;
}

bool frameWasAsked() {
    bool asked = framesAsked > 0;
    framesAsked = 0;
    return asked;
}
