/*
 * Keeps the list of the user's materials and turns each into a texture set numbered after the
 * shipped ones. addMaterials records options and files, loadMaterials then tries each new entry
 * once, and reloadMaterial repeats the same load for one of them. A load goes through makeSet,
 * which builds separate textures and hands them over only when all are made, so a failure leaves
 * the set as it was. An index m into the list fixes the set number, so entries are appended and
 * never removed.
 */
#include "materials/Material.h"

#include "materials/MaterialLoad.h"
#include "materials/MaterialTextures.h"
#include "platform/Clock.h"
#include "text/NumberText.h"

#include <GL/glu.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

struct Material {
    MaterialOption option;
    std::string name;
    MaterialFiles files;
    bool loaded = false;
};

std::vector<Material> materials;
// Counts failures too: another loadMaterials does not retry them, reloadMaterial does.
int loadedUpTo = 0; // materials tried so far
struct MaterialFile {
    int material;
    std::string path;
};
// One entry for each role's path, so a file used twice is listed twice, each time with its own
// material.
std::vector<MaterialFile> watchedFiles;

std::string setLabel(int m) {
    return "set " + std::to_string(setOfMaterial(m) + 1) + " " + materials[m].name;
}

void reportLoaded(int m, const PreparedMaterial& p, Clock::time_point start) {
    const MaterialOption& option = materials[m].option;
    long ms =
        (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    for (const std::string& note : p.notes)
        printf("%s: %s\n", setLabel(m).c_str(), note.c_str());
    printf("%s: %s, %s, %s; depth %s, bias %s; loaded in %ld ms\n", setLabel(m).c_str(),
           p.said[colourRole].c_str(), p.said[heightRole].c_str(), p.said[normalRole].c_str(),
           numberText(option.depth).c_str(), numberText(option.bias).c_str(), ms);
    fflush(stdout);
}

void reportFailure(int m, const MaterialError& error, const char* consequence) {
    // What the loaders said on standard output comes first.
    fflush(stdout);
    fprintf(stderr, "%s: error: %s; %s %s\n", error.file.c_str(), error.what.c_str(),
            setLabel(m).c_str(), consequence);
}

// True means failure, with p.error filled; on success p is not touched.
bool glFailed(GLenum error, const std::string& file, PreparedMaterial& p) {
    if (error == GL_NO_ERROR)
        return false;
    p.error = {file,
               std::string("the GL refused its texture: ") + (const char*)gluErrorString(error)};
    return true;
}

// Material m's maps made into new textures, reserved while the maps decode,
// the normals uploaded while the colour map is still decoding; the set shows
// them once both are whole.
bool makeSet(int m, PreparedMaterial& p) {
    const MaterialFiles& files = materials[m].files;
    const std::string& colourFile = files.files[colourRole].shown;
    SetTextures made;
    auto normalsReady = [&](MapImage& normals, PreparedMaterial& prepared) {
        // Only the normals are at stake here, hence false for wide heights; the heights get their
        // own check once everything is prepared.
        std::string refusal = glRefusal(normals.width, normals.height, false);
        if (!refusal.empty()) {
            prepared.error = {colourFile, refusal};
            return false;
        }
        return !glFailed(uploadNormals(made, normals), colourFile, prepared);
    };
    // A size the GL refuses is only passed over here, with nothing reserved; the later checks put
    // the refusal into the error.
    auto sized = [&](int width, int height, bool wideHeights) {
        if (glRefusal(width, height, wideHeights).empty())
            reserveTextures(made, width, height, wideHeights);
    };
    bool ok = prepareMaterial(materials[m].option, files, {sized, normalsReady}, p);
    if (ok) {
        std::string refusal = glRefusal(p.colour.width, p.colour.height, p.heights.wide);
        if (!refusal.empty())
            p.error = {colourFile, refusal};
        // The order matters: after a refusal the upload is not tried, and p.error keeps the
        // refusal.
        ok = refusal.empty() &&
             !glFailed(uploadColourAndHeights(made, p.colour, p.heights), colourFile, p);
    }
    if (!ok) {
        // made may already hold reserved textures or uploaded normals; they are released here,
        // since no set owns them yet.
        discardTextures(made);
        return false;
    }
    adoptTextures(setOfMaterial(m), made);
    return true;
}

// Material m's maps made into its set; false after its line.
bool load(int m, const char* consequence) {
    Clock::time_point start = Clock::now();
    const MaterialOption& option = materials[m].option;
    PreparedMaterial p;
    if (!makeSet(m, p)) {
        reportFailure(m, p.error, consequence);
        return false;
    }
    // Set only after success, so a failed reload also leaves the depth and bias alone.
    setTextureParameters(setOfMaterial(m), option.depth, option.bias);
    // Nothing sets this back to false: a material that loaded once stays showable when a later
    // reload fails.
    materials[m].loaded = true;
    reportLoaded(m, p, start);
    return true;
}

} // namespace

void addMaterials(const std::vector<MaterialOption>& options) {
    for (const MaterialOption& option : options) {
        // The files are looked up here and kept, so a reload reads the same paths and does not
        // search the folder again.
        materials.push_back({option, materialNameOf(option), findMaterialFiles(option), false});
        for (const NamedFile& file : materials.back().files.files)
            if (!file.path.empty())
                watchedFiles.push_back({(int)materials.size() - 1, file.path});
    }
}

void loadMaterials() {
    for (; loadedUpTo < materialCount(); loadedUpTo++)
        load(loadedUpTo, "is left out");
}

bool reloadMaterial(int m) {
    return load(m, materials[m].loaded ? "keeps what it showed" : "is still left out");
}

int materialCount() {
    return (int)materials.size();
}

std::string materialText(int m) {
    return optionText(materials[m].option);
}

// Counts from 1 for the reader: with two shipped sets, index 1 is "2" and index 2 is "3" with the
// first material's name.
std::string setName(int set) {
    return set < numberOfSets ? std::to_string(set + 1)
                              : std::to_string(set + 1) + " " + materials[set - numberOfSets].name;
}

const std::string& materialName(int m) {
    return materials[m].name;
}

bool materialLoaded(int m) {
    return materials[m].loaded;
}

// Materials not tried yet count as well, so the number means failures only after loadMaterials.
int materialFailures() {
    return (int)std::count_if(materials.begin(), materials.end(),
                              [](const Material& m) { return !m.loaded; });
}

int setOfMaterial(int m) {
    return numberOfSets + m;
}

int materialFileCount() {
    return (int)watchedFiles.size();
}

// The pointer is into the stored string: it holds until addMaterials appends to the list.
const char* materialFilePath(int file) {
    return watchedFiles[file].path.c_str();
}

int materialOfFile(int file) {
    return watchedFiles[file].material;
}

int setCount() {
    return numberOfSets + materialCount();
}

// The range is tested first, so that materialLoaded gets a valid index; a negative set or one past
// the end is simply not showable.
bool setShowable(int set) {
    return set >= 0 && set < setCount() &&
           (set < numberOfSets || materialLoaded(set - numberOfSets));
}
