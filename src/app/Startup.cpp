#include "app/Startup.h"

#include "app/Shell.h"
#include "compare/ContactSheet.h"
#include "console/Commands.h"
#include "console/Console.h"
#include "console/StateLine.h"
#include "live/ResourceCheck.h"
#include "live/Watch.h"
#include "materials/Material.h"
#include "options/CommandLine.h"
#include "platform/Clock.h"
#include "platform/Offscreen.h"
#include "platform/WindowSystem.h"
#include "scripted/Benchmark.h"
#include "scripted/Screenshot.h"
#include "shader/Shader.h"
#include "workbench/Verbs.h"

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

static void awaitWindow() {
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

// A --uniform the selected program cannot take: said, and the run goes on,
// but a scripted run then ends with status 1.
static bool presetsTaken = true;

static void presetUniform(const std::string& assignment) {
    std::string name;
    UniformValues values;
    readUniformAssignment(assignment, name, values);
    std::string error = setUniform(name, values);
    if (error.empty())
        return;
    fprintf(stderr, "rainwright: --uniform %s: %s\n", assignment.c_str(), error.c_str());
    presetsTaken = false;
}

// Start-up presets, through the verbs the keys call.
static void applyPresets(const Options& options, const Shell& shell) {
    if (options.light)
        placeLight(options.lightPosition);
    if (options.shader != 0)
        selectEffect(options.shader);
    if (options.compareRight != 0)
        compareEffects(options.compareLeft, options.compareRight);
    if (options.dividerGiven)
        setDivider(options.divider);
    if (options.set != 0)
        selectSet(options.set);
    if (options.method != 0)
        setDrawMethod(options.method);
    if (options.fovGiven)
        setFieldOfView(options.fov);
    if (options.depthGiven)
        setDepth(options.depth);
    if (options.biasGiven)
        setBias(options.bias);
    for (const std::string& assignment : options.uniforms)
        presetUniform(assignment);
    if (options.orbit)
        setOrbit(true);
    if (options.rotate)
        setRotation(options.rotation);
    for (int i = 0; i < options.ticks; i++)
        shell.tick();
    // After the ticks, so that a rain they brought can stand.
    if (options.frozen)
        setAnimation(false);
}

// The modes that draw into the window instead of showing it.
static bool drawsScripted(const Options& options) {
    return !options.screenshot.empty() || !options.contactSheet.empty() || options.benchmark > 0.0;
}

// The display GLUT would open: -display's, else DISPLAY's.
static const char* displayName(const Options& options) {
    for (size_t i = 1; i + 1 < options.glutArgs.size(); i++)
        if (options.glutArgs[i] && std::string(options.glutArgs[i]) == "-display")
            return options.glutArgs[i + 1];
    return nullptr;
}

bool runsOffscreen(const Options& options) {
    return asksScriptedRun(options) && (options.headless || !displayAnswers(displayName(options)));
}

bool isScripted(const Options& options) {
    return options.check || drawsScripted(options) || (!haveWindow() && endsInQuit(options.exec));
}

void startUp(const Options& options, const Shell& shell) {
    setRainSystem(*shell.rain);
    // What the watch and the check report includes the warnings of what built.
    Shader::keepAllLogs = options.watch || options.check;
    if (options.watch)
        startWatch();
    shownWidth = options.width;
    shownHeight = options.height;
    if (drawsScripted(options) && haveWindow())
        awaitWindow();
    shell.init(options.width, options.height);
    loadMaterials();
    if (options.check)
        return;
    if (options.watch)
        reportStartUp();
    startCommands(options, shell, !isScripted(options));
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
    bool commandsRan = runScriptedCommands() && presetsTaken;
    // A sequence run to its quit has done what it was for.
    if (quitRequested() || !drawsScripted(options))
        return judged(commandsRan);
    if (!options.screenshot.empty()) {
        bool written = writeScreenshot(options.screenshot, shownWidth, shownHeight, shell.drawFrame,
                                       stateLine());
        return judged(written && commandsRan);
    }
    if (!options.contactSheet.empty()) {
        bool written = writeContactSheet(options.contactSheet, shownWidth, shownHeight,
                                         shell.drawScene, stateLine());
        return judged(written && commandsRan);
    }
    bool measured = runBenchmark(options.benchmark, options.json, shownWidth, shownHeight, shell);
    return judged(measured && commandsRan);
}
