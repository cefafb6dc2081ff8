// What the program asks of GLUT's window: where it has one, each call goes
// to GLUT unchanged. A scripted run on an offscreen context (Offscreen.h) has
// no window and no GLUT: frames are drawn by the run itself, nothing waits
// for a redisplay or a timer, and the spheres are the program's own.
#pragma once

#include <string>

// Whether the program draws into GLUT's window; true until told otherwise.
bool haveWindow();
// From now on there is no window: the context is offscreen, width by height.
void drawWithoutWindow(int width, int height);

void postRedisplay();                                               // glutPostRedisplay
void armTimer(unsigned milliseconds, void (*tick)(int), int value); // glutTimerFunc
void solidSphere(double radius, int slices, int stacks);            // glutSolidSphere
// The window's title as it is created. A note, when there is one, follows it
// after " - "; the window is asked to change only when the title does.
inline constexpr const char* windowTitle = "Tessaline";
void showTitleNote(const std::string& note); // glutSetWindowTitle
// The window's size (GLUT_WINDOW_WIDTH and _HEIGHT), or the offscreen one.
void windowSize(int& width, int& height);
