// The application shell: window, frame loop, timer, light, input commands and
// the frame-rate meter.
#pragma once

#include "ParticleSystem.h"
#include "Trackball.h"
#include "platform/Clock.h"

extern CTrackball trackball;
extern float fov;
extern float aRatio;
extern CFAbsoluteTime startTime;
extern CFAbsoluteTime oldTime;
extern int framecount;
extern float currentFPS;
extern bool lightRot;
extern float lightRotPos;
extern float ltPosition[4];
extern ParticleSystem pSystem;
extern bool animatePS;
// The projection rebuild left GL_PROJECTION selected and no frame has since
// selected the modelview.
extern bool projectionSelected;
extern const double tickLength; // milliseconds of rain per timer tick

void init(int width, int height);
// The scene of a frame: the surface (or the comparison), the rain, the light
// marker; drawFrame adds the meter.
void drawScene();
// One frame without its flush and swap; display adds them.
void drawFrame();
// One frame as a run's first frame draws it, its meter having measured nothing.
void drawStillFrame();
void display();
void reshape(int width, int height);
void animate(int value);
// One timer tick's work: the light orbit step when it is on, the rain's update
// when it is animating. animate runs it, then asks for a frame and re-arms.
void tick();
void drawFPS();

void handleKeyboardEvent(unsigned char key, int x, int y);
void handleMouseClick(int button, int state, int x, int y);
void handleMouseMotion(int x, int y);
