// The files the program reads, each with what it is read for: the programs'
// sources by program and stage, the images by texture, then the materials'
// maps as materials are added, also after the list was first read. No GL.
#include "live/InputFiles.h"

#include "ParticleSystem.h"
#include "materials/Material.h"
#include "shaderdev.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An entry as one line, for comparing lists.
std::string described(const InputFile& f) {
    static const char* const kinds[] = {"vertex", "fragment", "image", "map"};
    return std::string(kinds[f.kind]) + " " + f.path + " program " + std::to_string(f.program) +
           " set " + std::to_string(f.set) + " map " + std::to_string(f.map) + " material " +
           std::to_string(f.material);
}

std::vector<std::string> entries(int from) {
    std::vector<std::string> lines;
    for (int i = from; i < inputFileCount(); i++)
        lines.push_back(described(inputFile(i)));
    return lines;
}

TEST(InputFiles, EachFileIsListedWithWhatItIsReadFor) {
    std::vector<std::string> expected;
    for (int k = 0; k < numberOfShaders; k++) {
        expected.push_back("vertex " + std::string(vertexFiles[k]) + " program " +
                           std::to_string(k) + " set -1 map -1 material -1");
        expected.push_back("fragment " + std::string(fragmentFiles[k]) + " program " +
                           std::to_string(k) + " set -1 map -1 material -1");
    }
    expected.push_back("image images/1-heightmap.png program -1 set 0 map 0 material -1");
    expected.push_back("image images/1-normalmap.png program -1 set 0 map 1 material -1");
    expected.push_back("image images/2-heightmap.png program -1 set 1 map 0 material -1");
    expected.push_back("image images/2-normalmap.png program -1 set 1 map 1 material -1");
    expected.push_back("image " + std::string(particleImage) +
                       " program -1 set -1 map -1 material -1");
    EXPECT_EQ(entries(0), expected);
    EXPECT_EQ(sourcePath(3, InputFile::fragmentSource), "shaders/shader4.frag");
    EXPECT_EQ(sourcePath(7, InputFile::vertexSource), "shaders/shader8.vert");
}

// Materials given after the list was read come after it; a map two materials
// share is an entry of each.
TEST(InputFiles, MaterialsAddedLaterComeAfterWithTheirMaps) {
    int before = inputFileCount();
    std::vector<MaterialOption> options(2);
    std::string error;
    ASSERT_TRUE(readMaterialOption("colour=/m/a.png,height=/m/shared.png", options[0], error))
        << error;
    ASSERT_TRUE(readMaterialOption("colour=/m/b.png,height=/m/shared.png", options[1], error))
        << error;
    addMaterials(options);
    EXPECT_EQ(entries(before), (std::vector<std::string>{
                                   "map /m/a.png program -1 set -1 map -1 material 0",
                                   "map /m/shared.png program -1 set -1 map -1 material 0",
                                   "map /m/b.png program -1 set -1 map -1 material 1",
                                   "map /m/shared.png program -1 set -1 map -1 material 1",
                               }));
}

} // namespace
