#include "Redisplay.h"

#include <GL/freeglut_ext.h>
#include <chrono>
#include <thread>

static int framesDrawn = 0;

static void countFrame() {
    framesDrawn++;
}

void watchFrames() {
    glutDisplayFunc(countFrame);
    // A frame is only drawn once the window is mapped, so ask for one and wait
    // for it: afterwards no earlier request is left over.
    glutPostRedisplay();
    framesDrawn = 0;
    for (int i = 0; i < 300 && framesDrawn == 0; i++) {
        glutMainLoopEvent();
        if (framesDrawn == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    framesDrawn = 0;
}

bool frameWasAsked() {
    glutMainLoopEvent();
    bool asked = framesDrawn > 0;
    framesDrawn = 0;
    return asked;
}
