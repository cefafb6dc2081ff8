/*
 * Sends each request to GLUT or to its offscreen counterpart by one flag, which drawWithoutWindow
 * clears and nothing here sets again.
 */
#include "platform/WindowSystem.h"

#include "platform/SolidSphere.h"

#include <GL/glut.h>

static bool windowed = true;
static int offscreenWidth = 0;
static int offscreenHeight = 0;

bool haveWindow() {
    return windowed;
}

void drawWithoutWindow(int width, int height) {
    windowed = false;
    offscreenWidth = width;
    offscreenHeight = height;
}

void postRedisplay() {
    if (windowed)
        glutPostRedisplay();
}

// Offscreen, tick is never called, so no work may depend on it there.
void armTimer(unsigned milliseconds, void (*tick)(int), int value) {
    if (windowed)
        glutTimerFunc(milliseconds, tick, value);
}

void solidSphere(double radius, int slices, int stacks) {
    if (windowed)
        glutSolidSphere(radius, slices, stacks);
    else
        drawSolidSphere(radius, slices, stacks);
}

void showTitleNote(const std::string& note) {
    // Starts as the title the window is created with, so an empty first note changes nothing.
    static std::string shown = windowTitle;
    std::string title = note.empty() ? windowTitle : std::string(windowTitle) + " - " + note;
    if (title == shown)
        return;
    shown = title;
    if (windowed)
        glutSetWindowTitle(title.c_str());
}

void windowSize(int& width, int& height) {
    width = windowed ? glutGet(GLUT_WINDOW_WIDTH) : offscreenWidth;
    height = windowed ? glutGet(GLUT_WINDOW_HEIGHT) : offscreenHeight;
}
