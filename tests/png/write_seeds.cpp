// Writes every file of the loader table into a folder, as the fuzzer's seed
// corpus, and empties the folder the fuzzer keeps its findings in.
//   png_write_seeds SEEDS FOUND
#include "PNGFixtures.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s SEEDS FOUND\n", argv[0]);
        return 2;
    }
    std::filesystem::path seeds = argv[1], found = argv[2];
    std::filesystem::remove_all(seeds);
    std::filesystem::remove_all(found);
    std::filesystem::create_directories(seeds);
    std::filesystem::create_directories(found);
    int written = 0;
    for (const LoaderCase& c : loaderCases) {
        if (c.contents == nullptr)
            continue;
        std::string name = (seeds / c.name).string() + ".png";
        if (!writeFile(name, c.contents())) {
            fprintf(stderr, "%s: cannot write %s\n", argv[0], name.c_str());
            return 1;
        }
        written++;
    }
    printf("png_write_seeds: %d seeds in %s\n", written, seeds.c_str());
    return 0;
}
