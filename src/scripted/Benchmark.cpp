/*
 * Settles the rain, then times the drawing methods in turn, the rain's own update, and last the
 * effects through measureEffectCosts, and reports the figures as tables and optionally as JSON.
 * runBenchmark drives it all. The one rain is shared by every step and carries on from where the
 * step before left it, so the order of the steps decides what each one draws. The results are
 * gathered before anything is printed, so that no output falls between timed frames, and both
 * outputs are fed from the same values.
 */
#include "scripted/Benchmark.h"

#include "ParticleSystem.h"
#include "effects/Effects.h"
#include "platform/Clock.h"
#include "platform/FileReplacement.h"
#include "platform/GLSupport.h"
#include "scripted/EffectCost.h"
#include "scripted/Shell.h"
#include "scripted/Statistics.h"
#include "text/JsonText.h"
#include "workbench/Verbs.h"

#include <GL/glew.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

// The oldest drop lives about 140 ticks; twice that leaves the rain steady.
static const int steadyTicks = 300;
static const int timedUpdates = 200;

// fps covers the whole timed loop, ticks included, while the median and the percentile cover only
// the draws. 1000 / medianMs therefore need not equal fps.
struct MethodResult {
    int frames;
    double fps, medianMs, p95Ms;
};

// GL calls may return before their work is done, so without the glFinish the clock would stop at
// the handing over of the commands, not at the finished picture.
static double drawTimedFrame(const Shell& shell) {
    Clock::time_point start = Clock::now();
    shell.display();
    glFinish();
    return millisecondsSince(start);
}

// method counts from 1. seconds must be above zero, so that the loop runs at least once: the
// statistics need a sample.
static MethodResult measureMethod(int method, double seconds, const Shell& shell) {
    setDrawMethod(method);
    // The first frame of a method also builds what the GL needs for it: not counted.
    drawTimedFrame(shell);
    // Keeps the pattern of one tick after each frame, so the first counted frame follows a tick
    // like the others.
    shell.tick();

    std::vector<double> frameMs;
    Clock::time_point start = Clock::now();
    double elapsedMs = 0.0;
    // The time is looked at only after a whole frame and its tick, so the loop overruns by at most
    // one such pair.
    while (elapsedMs < seconds * 1000.0) {
        frameMs.push_back(drawTimedFrame(shell));
        shell.tick();
        elapsedMs = millisecondsSince(start);
    }
    MethodResult result;
    result.frames = (int)frameMs.size();
    // Divides by the time that really passed, not by the time asked for: 120 frames in 2004 ms
    // give 59.88.
    result.fps = result.frames / (elapsedMs / 1000.0);
    result.medianMs = median(frameMs);
    result.p95Ms = percentile(frameMs, 95.0);
    return result;
}

// Each timed call really moves the rain on by a tick, so the samples come from successive states
// and not from one repeated.
static double measureUpdate(const Shell& shell) {
    std::vector<double> updateMs;
    for (int i = 0; i < timedUpdates; i++) {
        Clock::time_point start = Clock::now();
        shell.rain->update(shell.tickLength);
        updateMs.push_back(millisecondsSince(start));
    }
    return median(updateMs);
}

// The threads a software renderer draws with, which decide what each effect
// costs against the others; -1 where the renderer is not llvmpipe. 0 draws in
// the calling thread.
static int rendererThreads(const std::string& renderer) {
    if (renderer.find("llvmpipe") == std::string::npos)
        return -1;
    // llvmpipe's default is a thread a core, at most its limit.
    const int llvmpipeLimit = 32;
    const char* asked = std::getenv("LP_NUM_THREADS");
    if (asked && *asked)
        return std::atoi(asked);
    // 8 hardware threads give 8, and 64 give 32.
    return std::min((int)std::thread::hardware_concurrency(), llvmpipeLimit);
}

// Tables and JSON print the same figures with the same digits.
static void printTable(const std::string& renderer, const std::string& version, int width,
                       int height, const MethodResult* results, double updateMs) {
    std::printf("Renderer: %s\nVersion: %s\n", renderer.c_str(), version.c_str());
    int threads = rendererThreads(renderer);
    if (threads >= 0)
        std::printf("Renderer threads: %d%s\n", threads,
                    threads == 0 ? " (drawing in the calling thread, LP_NUM_THREADS=0)"
                    : std::getenv("LP_NUM_THREADS") ? " (LP_NUM_THREADS)"
                                                    : " (llvmpipe's default: one a core)");
    std::printf("Window: %d x %d\n\n", width, height);
    std::printf("| Method | Frames | Frames per second | Median frame ms | 95th percentile ms |\n");
    std::printf("|---|---|---|---|---|\n");
    for (int m = 0; m < drawMethods; m++)
        std::printf("| %d %s | %d | %.2f | %.3f | %.3f |\n", m + 1, drawMethodNames[m],
                    results[m].frames, results[m].fps, results[m].medianMs, results[m].p95Ms);
    std::printf("\nOne rain update, update(10.0): %.3f ms\n", updateMs);
}

// Shared by the effects and the comparison, so their columns stay aligned under one header.
static void printCostRow(const std::string& name, const SurfaceCost& cost) {
    std::printf("| %s | %d | %.4f | %.4f | %.2f |\n", name.c_str(), cost.frames, cost.medianMs,
                cost.p95Ms, cost.relative);
}

// The indices count from 0 and the label from 1: left 0 and right 2 give "compare 1,3".
static std::string comparisonLabel(const EffectCosts& costs) {
    return "compare " + std::to_string(costs.left + 1) + "," + std::to_string(costs.right + 1);
}

static void printCostTable(int width, int height, const EffectCosts& costs) {
    std::printf("\nThe surface alone with each effect: texture set %d, filling the %d x %d "
                "window, no rain; timed by %s",
                costs.set + 1, width, height, costs.clock);
    if (costs.whyWallClock)
        std::printf(" (%s)", costs.whyWallClock);
    std::printf("\n\n");
    std::printf("| Effect | Frames | Median ms | 95th percentile ms | Relative to effect 1 |\n");
    std::printf("|---|---|---|---|---|\n");
    for (int k = 0; k < costs.count; k++)
        printCostRow(effectLabel(k + 1), costs.effects[k]);
    // The comparison is measured only when compared is set; otherwise its figures are just zeros
    // and the row is left out.
    if (costs.compared)
        printCostRow(comparisonLabel(costs), costs.comparison);
}

// Ends with the brace that closes the object; the caller has opened it and written its leading
// keys.
static void writeCostJson(FILE* file, const SurfaceCost& cost) {
    std::fprintf(file, "\"frames\": %d, \"median_ms\": %.4f, \"p95_ms\": %.4f, \"relative\": %.2f}",
                 cost.frames, cost.medianMs, cost.p95Ms, cost.relative);
}

// Writes members into the object that writeJson has opened and closes later. The text before must
// end in a comma, and no comma is left after the last member.
static void writeCostsJson(FILE* file, const EffectCosts& costs) {
    std::fprintf(file, " \"surface_clock\": %s, \"surface_clock_why\": %s, \"surface_set\": %d,\n",
                 jsonString(costs.clock).c_str(),
                 costs.whyWallClock ? jsonString(costs.whyWallClock).c_str() : "null",
                 costs.set + 1);
    std::fprintf(file, " \"effects\": [\n");
    for (int k = 0; k < costs.count; k++) {
        std::fprintf(file, "  {\"effect\": %d, \"name\": %s, ", k + 1,
                     jsonString(effectName(k + 1)).c_str());
        writeCostJson(file, costs.effects[k]);
        // JSON allows no comma after the last element: of three effects, k = 0 and 1 get one and k
        // = 2 does not.
        std::fprintf(file, "%s\n", k + 1 < costs.count ? "," : "");
    }
    std::fprintf(file, " ]");
    // The optional member brings its own leading comma, so the text is valid with or without it.
    if (costs.compared) {
        std::fprintf(file, ",\n \"comparison\": {\"left\": %d, \"right\": %d, ", costs.left + 1,
                     costs.right + 1);
        writeCostJson(file, costs.comparison);
    }
}

static bool writeJson(const std::string& fileName, const std::string& renderer,
                      const std::string& version, int width, int height,
                      const MethodResult* results, double updateMs, const EffectCosts& costs) {
    FileReplacement out(fileName);
    FILE* file = out.file();
    if (!file)
        return false;
    // The -1 for another renderer becomes a JSON null, which keeps it apart from 0, a real thread
    // count.
    int threads = rendererThreads(renderer);
    std::fprintf(file,
                 "{\"renderer\": %s, \"version\": %s, \"renderer_threads\": %s, \"width\": %d, "
                 "\"height\": %d,\n",
                 jsonString(renderer).c_str(), jsonString(version).c_str(),
                 threads >= 0 ? std::to_string(threads).c_str() : "null", width, height);
    std::fprintf(file, " \"methods\": [\n");
    for (int m = 0; m < drawMethods; m++)
        std::fprintf(file,
                     "  {\"method\": %d, \"frames\": %d, \"fps\": %.2f, \"median_ms\": %.3f, "
                     "\"p95_ms\": %.3f}%s\n",
                     m + 1, results[m].frames, results[m].fps, results[m].medianMs,
                     results[m].p95Ms, m + 1 < drawMethods ? "," : "");
    std::fprintf(file, " ],\n \"update_ms\": %.3f,\n", updateMs);
    writeCostsJson(file, costs);
    std::fprintf(file, "}\n");
    // Comes after the closing brace, since the outcome reported to the caller is the commit's.
    return out.commit();
}

bool runBenchmark(double seconds, const std::string& jsonFile, int width, int height,
                  const Shell& shell) {
    for (int i = 0; i < steadyTicks; i++)
        shell.rain->update(shell.tickLength);

    MethodResult results[drawMethods];
    // Each method starts with the rain the previous one left and runs for the full seconds: three
    // methods at 2 seconds take a little over 6. The last method stays selected afterwards.
    for (int m = 0; m < drawMethods; m++)
        results[m] = measureMethod(m + 1, seconds, shell);
    double updateMs = measureUpdate(shell);
    // After the frames: what it sets up cannot touch their rates.
    EffectCosts costs = measureEffectCosts(seconds, width, height);

    std::string renderer = glText(GL_RENDERER);
    std::string version = glText(GL_VERSION);
    printTable(renderer, version, width, height, results, updateMs);
    printCostTable(width, height, costs);
    // Pushes the tables out before the JSON is tried, so they are already visible if writing it
    // fails or prints a message.
    std::fflush(stdout);
    // With no file name the || stops here and the run counts as a success.
    return jsonFile.empty() ||
           writeJson(jsonFile, renderer, version, width, height, results, updateMs, costs);
}
