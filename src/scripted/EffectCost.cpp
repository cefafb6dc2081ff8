#include "scripted/EffectCost.h"

#include "compare/Compare.h"
#include "platform/Clock.h"
#include "platform/GLSupport.h"
#include "scripted/Statistics.h"
#include "workbench/Verbs.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

static const double viewFov = 45.0; // degrees, the program's at start-up
static const double radiansPerDegree = 3.14159265358979323846 / 180.0;
static const double surfaceHalf = 5.0; // the surface spans -5 to 5 each way
static const int warmUpFrames = 2;     // the GL builds its code for a program's first draws

// Straight on, from as near as leaves no part of the window uncovered: the
// surface's nearer edges meet the window's.
static void setFillingView(int width, int height) {
    double aspect = (double)width / (double)(height > 0 ? height : 1);
    double halfHeight = std::tan(viewFov / 2.0 * radiansPerDegree);
    double distance = surfaceHalf / (halfHeight * std::max(1.0, aspect));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(viewFov, aspect, distance / 2.0, distance * 2.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(0.0, 0.0, distance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

static void restoreView() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Renderers whose timer queries cannot be believed, and why. llvmpipe starts a
// query's clock again on every tile a thread takes up, so it reports the time
// of each thread's last tiles: a fraction of a draw that covers the window.
struct UnreliableTimer {
    const char* renderer;
    const char* why;
};
static const UnreliableTimer unreliableTimers[] = {
    {"llvmpipe", "llvmpipe's GL_ARB_timer_query times only each thread's last tile"},
};

static const char* whyNotTimerQueries() {
    if (!hasTimerQueries())
        return "the GL lacks GL_ARB_timer_query";
    const char* renderer = (const char*)glGetString(GL_RENDERER);
    for (const UnreliableTimer& u : unreliableTimers)
        if (renderer && std::strstr(renderer, u.renderer))
            return u.why;
    return nullptr;
}

class DrawTimer {
  public:
    DrawTimer() : whyNot_(whyNotTimerQueries()), query_(0) {
        if (!whyNot_)
            glGenQueries(1, &query_);
    }
    ~DrawTimer() {
        if (!whyNot_)
            glDeleteQueries(1, &query_);
    }
    DrawTimer(const DrawTimer&) = delete;
    DrawTimer& operator=(const DrawTimer&) = delete;

    const char* clock() const { return whyNot_ ? "wall clock" : "GL_ARB_timer_query"; }
    // Why the wall clock times the draws; null when the GL does.
    const char* whyWallClock() const { return whyNot_; }

    // Milliseconds of one draw on a cleared window.
    double time(void (*draw)()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (!whyNot_) {
            glBeginQuery(GL_TIME_ELAPSED, query_);
            draw();
            glEndQuery(GL_TIME_ELAPSED);
            GLuint64 nanoseconds = 0;
            glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &nanoseconds);
            return (double)nanoseconds / 1.0e6;
        }
        glFinish();
        Clock::time_point start = Clock::now();
        draw();
        glFinish();
        return millisecondsSince(start);
    }

  private:
    const char* whyNot_;
    GLuint query_;
};

static SurfaceCost measure(DrawTimer& timer, void (*draw)(), double seconds) {
    for (int i = 0; i < warmUpFrames; i++)
        timer.time(draw);
    std::vector<double> drawMs;
    Clock::time_point start = Clock::now();
    while ((int)drawMs.size() < leastCostFrames || millisecondsSince(start) < seconds * 1000.0)
        drawMs.push_back(timer.time(draw));
    SurfaceCost cost = {};
    cost.frames = (int)drawMs.size();
    cost.medianMs = median(drawMs);
    cost.p95Ms = percentile(drawMs, 95.0);
    return cost;
}

// A GL may report no time at all for a draw too small to measure.
static double relativeTo(const SurfaceCost& cost, const SurfaceCost& first) {
    return first.medianMs > 0.0 ? cost.medianMs / first.medianMs : 0.0;
}

EffectCosts measureEffectCosts(double seconds, int width, int height) {
    EffectCosts costs = {};
    DrawTimer timer;
    costs.clock = timer.clock();
    costs.whyWallClock = timer.whyWallClock();
    costs.set = selectedSet() - 1;

    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    setFillingView(width, height);
    const int selected = selectedEffect();
    for (int k = 0; k < numberOfShaders; k++) {
        selectEffect(k + 1);
        costs.effects[k] = measure(timer, drawShader, seconds);
    }
    selectEffect(selected);
    costs.compared = comparing();
    costs.left = leftEffect() - 1;
    costs.right = selectedEffect() - 1;
    if (costs.compared)
        costs.comparison = measure(timer, drawComparison, seconds);
    restoreView();
    glPopAttrib();

    for (SurfaceCost& cost : costs.effects)
        cost.relative = relativeTo(cost, costs.effects[0]);
    if (costs.compared)
        costs.comparison.relative = relativeTo(costs.comparison, costs.effects[0]);
    return costs;
}
