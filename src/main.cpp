#include "main.h"

#include "app/Help.h"
#include "app/Keys.h"
#include "app/Startup.h"
#include "compare/Compare.h"
#include "console/Console.h"
#include "effects/NewEffect.h"
#include "live/LiveReload.h"
#include "live/ResourceCheck.h"
#include "options/CommandLine.h"
#include "overlay/Overlay.h"
#include "panel/Panel.h"
#include "platform/GLSupport.h"
#include "platform/Offscreen.h"
#include "platform/WindowSystem.h"
#include "scripted/Shell.h"
#include "shaderdev.h"
#include "workbench/Verbs.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// After GLUT itself: the error hook for a window that cannot be opened.
#include <GL/freeglut_ext.h>

// Static initialisation runs in this order: the trackball, the clock, the rain.
CTrackball trackball;
float fov = defaultFieldOfView;
float aRatio = 1.0f;
CFAbsoluteTime startTime = CFAbsoluteTimeGetCurrent();
CFAbsoluteTime oldTime = startTime;
int framecount = 0;
float currentFPS = 0.0f;
bool lightRot = false;
float lightRotPos = 0.0f;
static const float ltSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
static const float ltAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
static const float ltDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
float ltPosition[4] = {defaultLight[0], defaultLight[1], defaultLight[2], 1.0f};
ParticleSystem pSystem;
bool animatePS = true;
bool projectionSelected = false;

static const int timerPeriod = 10;    // milliseconds between ticks
const double tickLength = 10.0;       // milliseconds of rain per tick
static const double orbitStep = 0.01; // radians of light orbit per tick
static const double fullTurn = 6.283185307179586;
static const double orbitRadius = 4.0;  // of the light around the z axis
static const double fullBarFPS = 100.0; // frame rate that fills the bar
static const int fullBar = 178;         // overlay units between the bar's ends
static const int barBottom = 189;       // overlay y of the bar's foot

// Leaves the projection selected until the next frame selects the modelview.
static void rebuildProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov, aRatio, 5.0, 55.0);
    projectionSelected = true;
}

// The shell as the start-up and the scripted modes run it.
static Shell shell = {init, drawScene, drawFrame,  display,       reshape,
                      tick, &pSystem,  tickLength, drawStillFrame};

// The state the verbs change, handed over before the entry point runs, so
// that the callbacks work from the first event on.
static const bool viewHanded = (handViewState({&fov, ltPosition, &lightRot, &animatePS, &trackball,
                                               &pSystem, &projectionSelected, rebuildProjection}),
                                true);

void init(int width, int height) {
    loadResources();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    aRatio = (float)width / (float)height;
    rebuildProjection();

    trackball.tbInit(0);

    // The modelview is still the identity, so the light sits in eye space.
    glLightfv(GL_LIGHT0, GL_SPECULAR, ltSpecular);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ltAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, ltDiffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, ltPosition);
    glEnable(GL_LIGHT0);

    pSystem.init();
    armTimer(timerPeriod, animate, 0);
}

void drawScene() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    projectionSelected = false;
    glLoadIdentity();
    gluLookAt(0.0, 0.0, cameraDistance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    trackball.tbMatrix();

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    if (comparing())
        drawComparison();
    else
        drawShader();
    pSystem.draw();
    glDisable(GL_LIGHTING);

    // The light marker, shaped by whatever point parameters the rain left.
    glPointSize(10.0f);
    glColor3f(1.0f, 1.0f, 0.0f);
    glBegin(GL_POINTS);
    glVertex3fv(ltPosition);
    glEnd();
}

void drawFrame() {
    drawScene();
    drawFPS();
    drawOverlay(currentFPS);
    drawPanel();
}

void display() {
    commandsFrame();
    drawFrame();
    glFlush();
    glutSwapBuffers();
}

void reshape(int width, int height) {
    glViewport(0, 0, width, height);
    trackball.tbReshape(width, height);
    // A minimised window reports a height of 0; keep the aspect finite.
    aRatio = (float)width / (float)(height == 0 ? 1 : height);
    rebuildProjection();
}

void tick() {
    applySavedFiles();
    if (lightRot) {
        lightRotPos = (float)(lightRotPos + orbitStep);
        // Kept within one turn: a float that grew for ever would lose the
        // step after about 64 hours and the orbit would stop.
        if (lightRotPos >= fullTurn)
            lightRotPos = (float)(lightRotPos - fullTurn);
        ltPosition[0] = (float)(orbitRadius * std::cos((double)lightRotPos));
        ltPosition[1] = (float)(orbitRadius * std::sin((double)lightRotPos));
        positionLight();
    }
    if (animatePS)
        pSystem.update(tickLength);
}

void animate(int value) {
    tick();
    commandsTick();
    postRedisplay();
    armTimer(timerPeriod, animate, value + 1);
}

// The meter showing framesPerSecond: its outline and its bar.
static void drawMeter(float framesPerSecond) {
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 200.0, 200.0, 0.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(10.0f, 10.0f);
    glVertex2f(20.0f, 10.0f);
    glVertex2f(20.0f, 190.0f);
    glVertex2f(10.0f, 190.0f);
    glEnd();

    int len = (int)(framesPerSecond / fullBarFPS * fullBar);
    if (len > fullBar)
        len = fullBar;
    float top = (float)(barBottom - len);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(11.0f, top);
    glVertex2f(19.0f, top);
    glVertex2f(11.0f, (float)barBottom);
    glVertex2f(19.0f, (float)barBottom);
    glEnd();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

void drawFPS() {
    CFAbsoluteTime newTime = CFAbsoluteTimeGetCurrent();
    if (newTime - oldTime > 1.0) {
        // The closing frame is counted in neither interval.
        currentFPS = (float)(framecount / (newTime - oldTime));
        oldTime = newTime;
        framecount = 0;
    } else {
        framecount++;
    }
    drawMeter(currentFPS);
}

// The meter at rest whatever the clock says: a recording's frames are the
// same on every machine.
void drawStillFrame() {
    drawScene();
    drawMeter(0.0f);
    drawOverlay(0.0f);
    drawPanel();
}

void handleKeyboardEvent(unsigned char key, int /*x*/, int /*y*/) {
    if (!panelTakesKey(key))
        pressKey(key);
    postRedisplay();
}

// The trackball follows the left button, the comparison's divider the right.
void handleMouseClick(int button, int state, int x, int y) {
    if (panelTakesButton(button, state, x, y))
        return;
    trackball.tbMouse(button, state, x, y);
    handleDividerButton(button, state, x);
}

void handleMouseMotion(int x, int y) {
    if (panelTakesMotion(x, y))
        return;
    trackball.tbMotion(x, y);
    if (dragDivider(x))
        postRedisplay();
}

// A window that cannot be opened (no display, one that does not answer, or
// no GL driver for it) ends the program with a status of its own, which
// scripts can tell from a broken shader. It ends at once: GLUT's clean-up at
// exit would meet the X errors of the context that failed, and Xlib's
// handler would end the program with status 1 after seven lines of them.
static void reportWindowFailure(const char* format, va_list arguments) {
    fprintf(stderr, "rainwright: no display could be opened: ");
    vfprintf(stderr, format, arguments);
    fprintf(stderr, "\n");
    fflush(stdout);
    _exit(noDisplay);
}

// GLEW as Debian builds it looks for a GLX display, and under EGL reports
// that it found none after it has resolved every entry point.
static void initialiseGLEW(bool offscreen) {
    GLenum err = glewInit();
    if (offscreen && err == GLEW_ERROR_NO_GLX_DISPLAY)
        err = GLEW_OK;
    if (err != GLEW_OK) {
        printf("Error initalizing GLEW\n");
        fflush(stdout);
    }
    reportGLSupport(err);
}

static void openWindow(Options& options) {
    glutInitErrorFunc(reportWindowFailure);
    int glutArgc = (int)options.glutArgs.size() - 1;
    glutInit(&glutArgc, options.glutArgs.data());
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(options.width, options.height);
    glutCreateWindow(windowTitle);
    initialiseGLEW(false);
}

// A frame of an offscreen run: the window's, with nothing to swap.
static void displayOffscreen() {
    commandsFrame();
    drawFrame();
    glFlush();
}

// A scripted run with no display, or with --headless, draws offscreen.
static bool openOffscreenContext(const Options& options) {
    if (!openOffscreen(options.width, options.height))
        return false;
    initialiseGLEW(true);
    shell.display = displayOffscreen;
    return true;
}

int main(int argc, char** argv) {
    keepDriverLoadersQuiet();
    Options options;
    int status = parseCommandLine(argc, argv, options, helpFooter);
    if (status != goOn)
        return status;
    if (options.mode == Mode::newEffect)
        return writeNewEffect(options.newEffectFrom, options.newEffect) ? 0 : 1;
    if (options.watch || options.mode == Mode::check)
        turnOffShaderCaches();
    if (!runsOffscreen(options))
        openWindow(options);
    else if (!openOffscreenContext(options))
        return noDisplay;
    startUp(options, shell);
    if (!runsInWindow(options))
        return runScripted(options, shell);

    usePanelInWindow();
    glutMouseFunc(handleMouseClick);
    glutMotionFunc(handleMouseMotion);
    glutKeyboardFunc(handleKeyboardEvent);
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutMainLoop();
    return 0;
}
