// Costs of the rain: one update at steady state against a hand-written
// reference kernel, one midpoint step, and each drawing method in a real GL
// context with the program's window, camera and light.
#include "ParticleSystem.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

const int numberOfSlots = 100000;
const int emittedPerUpdate = 100;
const int steadyUpdates = 140; // a particle lives at most 140 updates
const double tickLength = 10.0;
const float gravity = -9.8f;
const int windowSize = 800;

// The rain as the program holds it, run up to steady state once.
ParticleSystem& steadyRain() {
    static ParticleSystem* rain = [] {
        static ParticleSystem s;
        s.init();
        for (int n = 0; n < steadyUpdates; n++)
            s.update(tickLength);
        return &s;
    }();
    return *rain;
}

void updateAtSteadyState(benchmark::State& state) {
    ParticleSystem& rain = steadyRain();
    for (auto _ : state)
        rain.update(tickLength);
}
BENCHMARK(updateAtSteadyState);

// The reference: the same emission and step written out by hand over plain
// structs, laid out as the system's slots are (two pointers into one block),
// so that only the code differs; with the one heap array per step that the
// derivative's contract implies (a new array the caller releases).
struct ReferenceParticle {
    float* X;
    float* DX;
    float time;
    float radius;
};

struct ReferenceRain {
    ReferenceParticle* slots = new ReferenceParticle[numberOfSlots];
    float* block = new float[numberOfSlots * 12]();
    int next = 0;

    ReferenceRain() {
        for (int i = 0; i < numberOfSlots; i++)
            slots[i] = {block + 12 * i, block + 12 * i + 6, 0.0f, 0.0f};
    }

    void update(double time) {
        for (int n = 0; n < emittedPerUpdate; n++) {
            ReferenceParticle& p = slots[next];
            float vx = (float)(genrand2() * 2.0 * 2.0 - 2.0);
            float vy = (float)(genrand2() * 2.0 * 2.0 - 2.0);
            float vz = (float)(3.0 + 0.1 * genrand2() * 2.0);
            const float x[6] = {0.0f, 0.0f, 5.0f, vx, vy, vz};
            const float dx[6] = {vx, vy, vz, 0.0f, 0.0f, 0.0f};
            for (int k = 0; k < 6; k++) {
                p.X[k] = x[k];
                p.DX[k] = dx[k];
            }
            p.radius = 0.1f;
            p.time = 0.0f;
            next = next + 1 > numberOfSlots - 1 ? 0 : next + 1;
        }
        float h = (float)(time / 1000.0);
        for (int i = 0; i < numberOfSlots; i++) {
            ReferenceParticle& p = slots[i];
            if (p.radius == 0.0f)
                continue;
            step(p, h);
            if (p.X[2] < 0.0f)
                p.radius = 0.0f;
        }
    }

    static void step(ReferenceParticle& p, float h) {
        float half = 0.5f * h;
        float temp[6];
        for (int k = 0; k < 6; k++)
            temp[k] = p.X[k] + p.DX[k] * half;
        // The pointer escapes, so that the allocation stays as it does behind
        // the interface; no memory clobber, which would slow the rest down.
        float* derivative = new float[6];
        asm volatile("" : : "r"(derivative));
        derivative[0] = temp[3];
        derivative[1] = temp[4];
        derivative[2] = temp[5];
        derivative[3] = 0.0f;
        derivative[4] = 0.0f;
        derivative[5] = gravity;
        for (int k = 0; k < 6; k++)
            p.X[k] = p.X[k] + derivative[k] * h;
        p.time += h;
        delete[] derivative;
    }
};

void referenceKernelAtSteadyState(benchmark::State& state) {
    static ReferenceRain* rain = [] {
        static ReferenceRain r;
        for (int n = 0; n < steadyUpdates; n++)
            r.update(tickLength);
        return &r;
    }();
    for (auto _ : state)
        rain->update(tickLength);
}
BENCHMARK(referenceKernelAtSteadyState);

void oneMidPointStep(benchmark::State& state) {
    float x[6] = {0.0f, 0.0f, 5.0f, 1.27f, 2.0f, 3.1f};
    float dx[6] = {1.27f, 2.0f, 3.1f, 0.0f, 0.0f, 0.0f};
    Particle p = {x, dx, 0.0f, 0.1f};
    const float h = (float)(tickLength / 1000.0);
    for (auto _ : state) {
        midPoint(&p, h);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(oneMidPointStep);

// One frame's worth of the rain as the program draws it, finished by the GL.
void drawSteadyRain(benchmark::State& state) {
    ParticleSystem& rain = steadyRain();
    rain.setDrawMethod((int)state.range(0));
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0.0, 0.0, 20.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        rain.draw();
        glFinish();
    }
    rain.setDrawMethod(1);
}
BENCHMARK(drawSteadyRain)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The shell's set-up: projection, light 0 under the identity, depth and lighting.
void openWindow(int* argc, char** argv) {
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(windowSize, windowSize);
    glutCreateWindow("rain benchmark");
    glewInit();

    const float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const float position[4] = {4.0f, 0.0f, 5.0f, 1.0f};
    glViewport(0, 0, windowSize, windowSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 5.0, 55.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

// Prints the ratio of the update to the reference kernel from this very run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto update = times.find("updateAtSteadyState");
        auto reference = times.find("referenceKernelAtSteadyState");
        if (update != times.end() && reference != times.end())
            std::printf("update / reference kernel: %.2f\n", update->second / reference->second);
    }

  private:
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    openWindow(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
