#include "Startup.h"

#include "Benchmark.h"
#include "Clock.h"
#include "CommandLine.h"
#include "Compare.h"
#include "ContactSheet.h"
#include "Material.h"
#include "ResourceCheck.h"
#include "Screenshot.h"
#include "Shell.h"
#include "Trackball.h"
#include "Watch.h"
#include "shader/Shader.h"

#include <GL/glew.h>
#include <GL/glut.h>
#include <cstdio>
#include <unistd.h>

// After GLUT itself: the event step that a scripted run drives.
#include <GL/freeglut_ext.h>

// A scripted run waits for the window's first expose before anything is set
// up, so that it draws at the window's real size and no timer tick can come
// between the start and the frame. A window one pixel wide or high is never
// exposed: its size, once known, is enough after a short grace.
static const double exposeWait = 5.0; // seconds
static const double sizeGrace = 0.1;  // seconds after the size without an expose
static bool exposed = false;
static bool sized = false;
static int shownWidth = 0;
static int shownHeight = 0;

static void noteExposed() {
    exposed = true;
}

static void noteSize(int width, int height) {
    sized = true;
    shownWidth = width;
    shownHeight = height;
}

static void awaitWindow(const Options& options) {
    shownWidth = options.width;
    shownHeight = options.height;
    glutDisplayFunc(noteExposed);
    glutReshapeFunc(noteSize);
    CFAbsoluteTime start = CFAbsoluteTimeGetCurrent(), sizedAt = 0.0;
    while (!exposed) {
        CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
        if (sized && sizedAt == 0.0)
            sizedAt = now;
        if (now - start >= exposeWait || (sized && now - sizedAt >= sizeGrace))
            break;
        glutMainLoopEvent();
        usleep(1000);
    }
    if (!exposed && !sized)
        fprintf(stderr, "rainwright: the window was not shown within %.0f s; drawing anyway\n",
                exposeWait);
}

// The matrix a drag of that angle about that axis leaves, formed as tbMatrix
// forms it; the matrix mode is put back as it was.
static void presetRotation(const float rotation[4], CTrackball& trackball) {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(rotation[0], rotation[1], rotation[2], rotation[3]);
    GLfloat transform[4][4];
    glGetFloatv(GL_MODELVIEW_MATRIX, &transform[0][0]);
    glPopMatrix();
    glMatrixMode((GLenum)mode);
    trackball.tbSetTransform(transform);
}

// Start-up presets, through the same functions as the keys.
static void applyPresets(const Options& options, const Shell& shell) {
    if (options.light) {
        for (int i = 0; i < 3; i++)
            shell.lightPosition[i] = options.lightPosition[i];
        // The modelview is still the identity, as in init: the light sits in eye space.
        glLightfv(GL_LIGHT0, GL_POSITION, shell.lightPosition);
    }
    if (options.shader != 0)
        shell.key((unsigned char)('0' + options.shader), 0, 0);
    if (options.compareRight != 0) {
        shell.key((unsigned char)('0' + options.compareRight), 0, 0);
        startComparison(options.compareLeft - 1);
    }
    if (options.set == 1 || options.set == 2)
        shell.key(options.set == 1 ? '9' : '0', 0, 0);
    else if (options.set != 0)
        showSet(options.set - 1);
    if (options.method != 0)
        shell.key("qwe"[options.method - 1], 0, 0);
    if (options.orbit)
        shell.key('l', 0, 0);
    if (options.rotate)
        presetRotation(options.rotation, *shell.trackball);
    for (int i = 0; i < options.ticks; i++)
        shell.tick();
    // After the ticks, so that a rain they brought can stand.
    if (options.frozen)
        shell.key('a', 0, 0);
}

// The modes that draw into the window instead of showing it.
static bool drawsScripted(const Options& options) {
    return !options.screenshot.empty() || !options.contactSheet.empty() || options.benchmark > 0.0;
}

bool isScripted(const Options& options) {
    return options.check || drawsScripted(options);
}

void startUp(const Options& options, const Shell& shell) {
    setRainSystem(*shell.rain);
    // What the watch and the check report includes the warnings of what built.
    Shader::keepAllLogs = options.watch || options.check;
    addMaterials(options.materials);
    if (options.watch)
        startWatch();
    if (drawsScripted(options))
        awaitWindow(options);
    shell.init(options.width, options.height);
    loadMaterials();
    if (options.check)
        return;
    if (options.watch)
        reportStartUp();
    applyPresets(options, shell);
}

// The judgement of a scripted run: the loaders have printed what failed; one
// line more says that the run as a whole did not go well.
static int judged(bool written) {
    int failures = countFailures();
    reportFailureCount(failures);
    return written && failures == 0 ? 0 : 1;
}

int runScripted(const Options& options, const Shell& shell) {
    if (options.check)
        return reportResources() ? 0 : 1;
    shell.reshape(shownWidth, shownHeight);
    if (!options.screenshot.empty())
        return judged(
            writeScreenshot(options.screenshot, shownWidth, shownHeight, shell.drawFrame));
    if (!options.contactSheet.empty())
        return judged(
            writeContactSheet(options.contactSheet, shownWidth, shownHeight, shell.drawScene));
    return judged(runBenchmark(options.benchmark, options.json, shownWidth, shownHeight, shell));
}
