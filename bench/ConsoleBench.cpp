// What an idle --console adds to every timer tick and every frame: one poll
// of standard input that finds nothing. Frames take milliseconds; this takes
// about a microsecond. Standard input is an empty pipe whose writing end
// stays open, as a console that nobody types into.
#include "console/Console.h"
#include "options/CommandLine.h"
#include "scripted/Shell.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

void idleTick(benchmark::State& state) {
    for (auto _ : state)
        commandsTick();
}
BENCHMARK(idleTick);

void idleFrame(benchmark::State& state) {
    for (auto _ : state)
        commandsFrame();
}
BENCHMARK(idleFrame);

} // namespace

int main(int argc, char** argv) {
    int input[2];
    if (pipe(input) != 0 || dup2(input[0], STDIN_FILENO) < 0)
        return 1;
    Options options;
    options.console = true;
    // No command comes, so nothing of the shell is called.
    static const Shell shell = {};
    startCommands(options, shell, true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
