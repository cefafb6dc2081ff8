// What the panel adds to a frame and to each mouse event while it is
// hidden, as in the plain run: a test of one flag each, no GL call. Its cost
// when shown is bench/panel-cost's.
#include "panel/Panel.h"

#include <benchmark/benchmark.h>

namespace {

void hiddenFrame(benchmark::State& state) {
    for (auto _ : state)
        drawPanel();
}
BENCHMARK(hiddenFrame);

void hiddenMotion(benchmark::State& state) {
    int x = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(panelTakesMotion(x++ & 511, 400));
}
BENCHMARK(hiddenMotion);

} // namespace

int main(int argc, char** argv) {
    usePanelInWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
