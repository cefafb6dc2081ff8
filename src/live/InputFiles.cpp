/*
 * Builds one growing list on demand: the first count lists shader sources and images, and each
 * count appends the material maps added since. Lookups by number or by program read that same
 * list.
 */
#include "live/InputFiles.h"

#include "ParticleSystem.h"
#include "materials/Material.h"
#include "shaderdev.h"

#include <deque>

namespace {

// Entries stay where they are as more come: what is handed out stays valid.
std::deque<InputFile> files;
int materialFilesTaken = 0;

InputFile source(int k, InputFile::Kind stage) {
    const char* path = stage == InputFile::vertexSource ? vertexFiles[k] : fragmentFiles[k];
    return {stage, path, k, -1, -1, -1};
}

void listWorkbenchFiles() {
    for (int k = 0; k < numberOfShaders; k++) {
        files.push_back(source(k, InputFile::vertexSource));
        files.push_back(source(k, InputFile::fragmentSource));
    }
    for (int set = 0; set < numberOfSets; set++)
        for (int map = 0; map < 2; map++)
            files.push_back({InputFile::image, textureFiles[set][map], -1, set, map, -1});
    files.push_back({InputFile::image, particleImage, -1, -1, -1, -1});
}

// Materials keep the list of their files; those added since are taken.
void takeMaterialFiles() {
    // With 3 taken and 5 now known, only 3 and 4 are added.
    for (; materialFilesTaken < materialFileCount(); materialFilesTaken++)
        files.push_back({InputFile::materialMap, materialFilePath(materialFilesTaken), -1, -1, -1,
                         materialOfFile(materialFilesTaken)});
}

} // namespace

int inputFileCount() {
    // Must come before the material maps: added first, they would leave the list non-empty and
    // this step skipped for good.
    if (files.empty())
        listWorkbenchFiles();
    takeMaterialFiles();
    return (int)files.size();
}

// Does not fill the list: i must be below a count already returned by inputFileCount.
const InputFile& inputFile(int i) {
    return files[i];
}

const std::string& sourcePath(int k, InputFile::Kind stage) {
    inputFileCount();
    for (const InputFile& file : files)
        if (file.kind == stage && file.program == k)
            return file.path;
    // Static, so that the reference outlives the call.
    static const std::string none;
    return none;
}
