// What the program asks of GLUT's window: where it has one, each call goes
// to GLUT unchanged. A scripted run on an offscreen context (Offscreen.h) has
// no window and no GLUT: frames are drawn by the run itself, nothing waits
// for a redisplay or a timer, and the spheres are the program's own.
#pragma once

// Whether the program draws into GLUT's window; true until told otherwise.
bool haveWindow();
// From now on there is no window: the context is offscreen, width by height.
void drawWithoutWindow(int width, int height);

void postRedisplay();                                               // glutPostRedisplay
void armTimer(unsigned milliseconds, void (*tick)(int), int value); // glutTimerFunc
void solidSphere(double radius, int slices, int stacks);            // glutSolidSphere
void setWindowTitle(const char* title);                             // glutSetWindowTitle
// The window's size (GLUT_WINDOW_WIDTH and _HEIGHT), or the offscreen one.
void windowSize(int& width, int& height);
