// What loading a large material costs: a 4096 by 4096 material (8-bit RGB
// colour, 16-bit grey height, the normal map derived) from its PNG files to
// textures ready to draw, against libpng alone decoding the same two files
// one after the other, and the steps between; the first load's peak of
// memory; resampling a map to twice its size. Run under a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/rainwright_material_bench
// It writes its two files in the temporary folder and removes them at the end.
#include "materials/MapResample.h"
#include "materials/Material.h"
#include "materials/MaterialImage.h"
#include "materials/NormalMap.h"

#include <GL/glew.h>
#include <GL/glut.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int side = 4096;
const double depth = 0.05;
double firstLoadMs = 0.0;      // the program's case: the first material of a fresh GL
double firstLoadPeakMiB = 0.0; // the resident memory it added at its peak

std::string folder() {
    static std::string path = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "materialbench.XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        return std::string(made ? made : ".");
    }();
    return path;
}

std::string colourFile() {
    return folder() + "/bench_Color.png";
}
std::string heightFile() {
    return folder() + "/bench_Displacement.png";
}

// A deterministic hash: noise that compresses about as a photograph does.
uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    return x ^ (x >> 16);
}

void writeFiles() {
    std::vector<unsigned char> colour((size_t)side * side * 3);
    std::vector<uint16_t> height((size_t)side * side);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            size_t i = (size_t)y * side + x;
            double wave = 0.5 + 0.25 * std::sin(x * 0.013) + 0.2 * std::sin(y * 0.021 + x * 0.004);
            uint32_t grain = hash((uint32_t)i);
            for (int c = 0; c < 3; c++)
                colour[i * 3 + c] = (unsigned char)std::lround(
                    std::fmin(1.0, wave) * (150 + 40 * c) + (grain >> (8 * c) & 15));
            height[i] = (uint16_t)std::lround(std::fmin(1.0, wave) * 60000 + (grain & 255));
        }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = side;
    image.height = side;
    image.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&image, colourFile().c_str(), 0, colour.data(), 0, nullptr);
    image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = side;
    image.height = side;
    image.format = PNG_FORMAT_LINEAR_Y;
    png_image_write_to_file(&image, heightFile().c_str(), 0, height.data(), 0, nullptr);
}

// libpng alone, one file after the other: the floor a loader stands on.
void decodeWithLibpng(const std::string& file, png_uint_32 format) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_file(&image, file.c_str());
    image.format = format;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
}

void libpngDecodeAlone(benchmark::State& state) {
    for (auto _ : state) {
        decodeWithLibpng(colourFile(), PNG_FORMAT_RGB);
        decodeWithLibpng(heightFile(), PNG_FORMAT_LINEAR_Y);
    }
}
BENCHMARK(libpngDecodeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void decodeColour(benchmark::State& state) {
    MapImage map;
    std::string error;
    for (auto _ : state)
        decodeMap(colourFile(), colourRole, map, error);
}
BENCHMARK(decodeColour)->Unit(benchmark::kMillisecond)->UseRealTime();

void decodeHeight(benchmark::State& state) {
    MapImage map;
    std::string error;
    for (auto _ : state)
        decodeMap(heightFile(), heightRole, map, error);
}
BENCHMARK(decodeHeight)->Unit(benchmark::kMillisecond)->UseRealTime();

void deriveNormals(benchmark::State& state) {
    MapImage heights;
    std::string error;
    decodeMap(heightFile(), heightRole, heights, error);
    for (auto _ : state)
        benchmark::DoNotOptimize(derivedNormals(heights, depth).data.data());
}
BENCHMARK(deriveNormals)->Unit(benchmark::kMillisecond)->UseRealTime();

// The process's resident memory, and its peak since the last reset, in MiB.
double statusMiB(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0)
            return std::atof(line.c_str() + std::string(field).size()) / 1024.0;
    return 0.0;
}

// A map brought to twice its size each way, as a smaller normal map or
// height map is brought to the colour map's.
void resampleNormals(benchmark::State& state) {
    MapImage normals;
    normals.allocate(side / 2, side / 2, 3, false);
    for (size_t i = 0; i < normals.data.size(); i++)
        normals.data[i] = (unsigned char)hash((uint32_t)i);
    MapImage out;
    std::string error;
    for (auto _ : state)
        resample(normals, side, side, Filter::tent, out, error);
}
BENCHMARK(resampleNormals)->Unit(benchmark::kMillisecond)->UseRealTime();

void stretchHeights(benchmark::State& state) {
    MapImage heights;
    heights.allocate(side / 2, side / 2, 1, false);
    for (size_t i = 0; i < heights.data.size(); i++)
        heights.data[i] = (unsigned char)hash((uint32_t)i);
    MapImage out;
    std::string error;
    for (auto _ : state)
        resample(widened(heights), side, side, Filter::cubic, out, error);
}
BENCHMARK(stretchHeights)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's whole path, from the files to the GL's finished textures.
void readyToDraw(benchmark::State& state) {
    static bool loaded = false;
    int quiet = open("/dev/null", O_WRONLY);
    int out = dup(1);
    auto silenced = [&](auto&& work) {
        fflush(stdout);
        dup2(quiet, 1);
        work();
        fflush(stdout);
        dup2(out, 1);
    };
    if (!loaded) {
        MaterialOption option;
        std::string error;
        readMaterialOption("colour=" + colourFile() + ",height=" + heightFile(), option, error);
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak from here
        double before = statusMiB("VmRSS:");
        auto start = std::chrono::steady_clock::now();
        silenced([&] {
            addMaterials({option});
            loadMaterials();
            glFinish();
        });
        firstLoadMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        firstLoadPeakMiB = statusMiB("VmHWM:") - before;
        loaded = true;
    }
    if (!materialLoaded(0))
        state.SkipWithError("the material did not load");
    for (auto _ : state)
        silenced([] {
            reloadMaterial(0);
            glFinish();
        });
    close(quiet);
    close(out);
}
BENCHMARK(readyToDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("material bench");
    glewInit();
    writeFiles();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (firstLoadMs > 0.0)
        printf("readyToDraw, the first load of the process (a fresh GL): %.0f ms, its peak "
               "%.0f MiB above what the process held\n",
               firstLoadMs, firstLoadPeakMiB);
    std::remove(colourFile().c_str());
    std::remove(heightFile().c_str());
    rmdir(folder().c_str());
    return 0;
}
