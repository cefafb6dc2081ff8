// What --watch adds to every timer tick while nothing is saved: one read of
// the inotify descriptor that finds nothing queued, and the check of the
// files waiting for their quiet moment. Frames take milliseconds; this takes
// microseconds or less.
#include "live/LiveReload.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void idleTick(benchmark::State& state) {
    for (auto _ : state)
        applySavedFiles();
}
BENCHMARK(idleTick);

} // namespace

// Watches empty shaders/ and images/ folders in a temporary folder of its own.
int main(int argc, char** argv) {
    std::string folder = (fs::temp_directory_path() / "rainwright-watch-XXXXXX").string();
    if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0)
        return 1;
    fs::create_directory("shaders");
    fs::create_directory("images");
    bool watching = startWatch();
    if (watching) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
    }
    fs::remove_all(folder);
    return watching ? 0 : 1;
}
