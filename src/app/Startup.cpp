#include "app/Startup.h"

#include "accuracy/Accuracy.h"
#include "compare/ContactSheet.h"
#include "console/Console.h"
#include "effects/AddedEffects.h"
#include "live/LiveReload.h"
#include "live/ResourceCheck.h"
#include "materials/Material.h"
#include "options/CommandLine.h"
#include "options/Commands.h"
#include "options/StateLine.h"
#include "platform/Clock.h"
#include "platform/Offscreen.h"
#include "platform/WindowSystem.h"
#include "record/PictureView.h"
#include "record/Recording.h"
#include "scripted/Benchmark.h"
#include "scripted/Screenshot.h"
#include "scripted/Shell.h"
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

// A --uniform the program cannot take: said, and the run goes on, but a
// scripted run then ends with status 1.
static bool presetsTaken = true;

static void presetUniform(const UniformOption& uniform) {
    std::string error = uniform.effect == 0
                            ? setUniform(uniform.name, uniform.values)
                            : setUniformOf(uniform.effect, uniform.name, uniform.values);
    if (error.empty())
        return;
    std::string given = (uniform.effect ? std::to_string(uniform.effect) + ":" : "") +
                        uniform.name + "=" + uniform.values.text;
    fprintf(stderr, "rainwright: --uniform %s: %s\n", given.c_str(), error.c_str());
    presetsTaken = false;
}

// Start-up presets, through the verbs the keys call.
static void applyPresets(const Options& options, const Shell& shell) {
    if (options.light)
        placeLight(options.light->data());
    if (options.effect)
        selectEffect(*options.effect);
    if (options.compare && options.compareReference)
        compareWithReference((*options.compare)[0]);
    else if (options.compare)
        compareEffects((*options.compare)[0], (*options.compare)[1]);
    if (options.divider)
        setDivider(*options.divider);
    if (options.set)
        selectSet(*options.set);
    if (options.method)
        setDrawMethod(*options.method);
    if (options.fov)
        setFieldOfView(*options.fov);
    if (options.depth)
        setDepth(*options.depth);
    if (options.bias)
        setBias(*options.bias);
    for (const UniformOption& uniform : options.uniforms)
        presetUniform(uniform);
    if (options.orbit)
        setOrbit(true);
    if (options.rotation)
        setRotation(options.rotation->data());
    if (options.overlay)
        setOverlay(true);
    if (options.panel)
        setPanel(true);
    for (int i = 0; i < options.ticks; i++)
        shell.tick();
    // After the ticks, so that a rain they brought can stand.
    if (options.frozen)
        setAnimation(false);
}

// The modes that draw into the window instead of showing it.
static bool drawsPicture(Mode mode) {
    return mode == Mode::screenshot || mode == Mode::contactSheet || mode == Mode::benchmark ||
           mode == Mode::accuracy || mode == Mode::record;
}

// The display GLUT would open: -display's, else DISPLAY's.
static const char* displayName(const Options& options) {
    for (size_t i = 1; i + 1 < options.glutArgs.size(); i++)
        if (options.glutArgs[i] && std::string(options.glutArgs[i]) == "-display")
            return options.glutArgs[i + 1];
    return nullptr;
}

bool runsOffscreen(const Options& options) {
    return options.mode != Mode::interactive &&
           (options.headless || !displayAnswers(displayName(options)));
}

bool runsInWindow(const Options& options) {
    return options.mode == Mode::interactive || (options.mode == Mode::script && haveWindow());
}

void startUp(const Options& options, const Shell& shell) {
    setRainSystem(*shell.rain);
    // Found once, before the watch starts, so that it follows every file
    // that is loaded.
    addMaterials(options.materials);
    addEffects(options.effects);
    // What the watch and the check report includes the warnings of what built.
    Shader::keepAllLogs = options.watch || options.mode == Mode::check || options.panel;
    if (options.watch)
        startWatch();
    shownWidth = options.width;
    shownHeight = options.height;
    if (drawsPicture(options.mode) && haveWindow())
        awaitWindow();
    shell.init(options.width, options.height);
    loadMaterials();
    loadAddedPrograms();
    if (options.mode == Mode::check)
        return;
    if (options.watch)
        reportStartUp();
    startCommands(options, shell, runsInWindow(options));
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
    if (options.mode == Mode::check)
        return reportResources() ? 0 : 1;
    shell.reshape(shownWidth, shownHeight);
    bool commandsRan = runScriptedCommands() && presetsTaken;
    switch (options.mode) {
    case Mode::screenshot:
        return judged(writeScreenshot(options.screenshot, shownWidth, shownHeight, shell.drawFrame,
                                      viewTexts(stateLine())) &&
                      commandsRan);
    case Mode::contactSheet:
        return judged(writeContactSheet(options.contactSheet, shownWidth, shownHeight,
                                        shell.drawScene, viewTexts(stateLine())) &&
                      commandsRan);
    case Mode::benchmark:
        return judged(
            runBenchmark(options.benchmark, options.json, shownWidth, shownHeight, shell) &&
            commandsRan);
    case Mode::accuracy:
        return judged(runAccuracy(options.accuracy) && commandsRan);
    case Mode::record:
        return judged(
            record(options.recording, recordedFrames(shell), shownWidth, shownHeight, stderr) &&
            commandsRan);
    default:
        // A sequence run to its quit has done what it was for.
        return judged(commandsRan);
    }
}
