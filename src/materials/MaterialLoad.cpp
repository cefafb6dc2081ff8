#include "materials/MaterialLoad.h"

#include "materials/HeightMap.h"
#include "materials/MapResample.h"
#include "materials/NormalMap.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

bool fail(MaterialError& error, const std::string& file, const std::string& what) {
    error = {file, what};
    return false;
}

bool listFolder(const NamedFile& folder, std::vector<std::string>& names, MaterialError& fault) {
    std::error_code error;
    if (!fs::is_directory(folder.path, error))
        return fail(fault, folder.shown,
                    fs::exists(folder.path, error) ? "is not a folder" : "does not exist");
    for (fs::directory_iterator it(folder.path, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error))
            names.push_back(it->path().filename().string());
    if (error)
        return fail(fault, folder.shown, "cannot be read: " + error.message());
    std::sort(names.begin(), names.end());
    return true;
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string sizeText(const MapImage& map) {
    return sizeText(map.width, map.height);
}

std::string bitsText(const MapImage& map) {
    return std::to_string(map.fileBits) + "-bit";
}

std::string fileText(const NamedFile& file, const MapImage& map) {
    return file.shown + " " + sizeText(map) + " " + bitsText(map);
}

// The whole of a material's preparation: its files, what was decoded from
// them so far, and the size the maps are brought to.
struct Work {
    const MaterialOption& option;
    NamedFile files[roles];
    bool normalDirectX;
    PreparedMaterial& p;
    int width = 0, height = 0; // the colour map's
};

// Why a material has no heights, with what its colour map's alpha is.
std::string missingHeight(const std::string& alpha) {
    return "no height map: no file's name says " + wordList(mapWords(heightRole)) + ", and " +
           alpha;
}

// A height map's file judged by its content: directions are a normal map's,
// whatever the name says (found in a folder without one, it becomes the
// normal map's file); colour is taken as its luminance.
bool readHeights(Work& w, MapImage& decoded, bool& normalMap) {
    PreparedMaterial& p = w.p;
    const NamedFile& file = w.files[heightRole];
    normalMap = looksLikeNormals(decoded);
    if (normalMap) {
        if (!w.option.named[heightRole].path.empty() || !w.files[normalRole].path.empty())
            return fail(p.error, file.shown,
                        "holds directions, not heights (blue-dominant texels of unit length): "
                        "it is a normal map; name it with normal=");
        p.notes.push_back(file.shown + " holds directions, not heights: it is the normal map");
        w.files[normalRole] = file;
        w.files[heightRole] = NamedFile();
        return true;
    }
    int spread = 0;
    toHeights(decoded, spread);
    p.said[heightRole] = "height " + fileText(file, decoded);
    if (spread > greySpread)
        p.said[heightRole] += ", its luminance (red, green and blue differ by up to " +
                              std::to_string(spread) + " levels)";
    p.heights = std::move(decoded);
    return true;
}

// An alpha as the heights, when it carries any; 16 bits where the file has them.
bool alphaHeights(Work& w, const MapImage& map, Role role) {
    MapImage alpha = alphaOf(map);
    if (isConstant(alpha))
        return false;
    std::string error;
    if (map.fileBits == 16 && !decodeAlpha(w.files[role].path, alpha, error))
        return fail(w.p.error, w.files[role].shown, error);
    w.p.said[heightRole] =
        "height the " + std::string(roleNames[role]) + " map's alpha, " + bitsText(alpha);
    w.p.heights = std::move(alpha);
    return true;
}

bool readNormals(Work& w, MapImage& decoded) {
    PreparedMaterial& p = w.p;
    p.said[normalRole] = "normal " + fileText(w.files[normalRole], decoded);
    if (w.normalDirectX)
        p.said[normalRole] += " DirectX, converted";
    if (decoded.channels == 4) {
        // The classic layout of parallax maps: the height in the normal map's
        // alpha. An alpha of no heights is no error; one that cannot be read is.
        if (p.heights.data.empty() && !alphaHeights(w, decoded, normalRole) &&
            !p.error.what.empty())
            return false;
        dropAlpha(decoded);
    }
    if (w.normalDirectX)
        flipGreen(decoded);
    p.normals = std::move(decoded);
    return true;
}

// A map brought to the colour map's size, with a line saying so. Heights
// made larger are interpolated smoothly, in 16 bits, so that the normals
// derived from them show no texels and no terraces.
bool matchSize(Work& w, MapImage& map, Role role) {
    if (map.data.empty() || (map.width == w.width && map.height == w.height))
        return true;
    w.p.notes.push_back(std::string(roleNames[role]) + " map " + sizeText(map) +
                        " resampled to the colour map's " + sizeText(w.width, w.height));
    bool larger = w.width > map.width || w.height > map.height;
    bool smooth = role == heightRole && larger;
    MapImage out;
    std::string error;
    if (smooth)
        map = widened(map);
    if (!resample(map, w.width, w.height, smooth ? Filter::cubic : Filter::tent, out, error))
        return fail(w.p.error, w.files[role].shown, error);
    map = std::move(out);
    if (role == normalRole)
        renormalise(map);
    return true;
}

// The normals at the colour map's size, derived from the heights where no
// file holds them, handed to normalsReady.
bool completeNormals(Work& w, const PrepareSteps& steps) {
    PreparedMaterial& p = w.p;
    if (!matchSize(w, p.heights, heightRole) || !matchSize(w, p.normals, normalRole))
        return false;
    if (p.normals.data.empty() && !p.heights.data.empty()) {
        p.normals = derivedNormals(p.heights, w.option.depth);
        p.said[normalRole] = "normal derived";
    }
    return p.normals.data.empty() || !steps.normalsReady || steps.normalsReady(p.normals, p);
}

// Heights where no file held them: the colour map's alpha where it carries
// any; flat where a normal map lights the material; else none can be had.
bool heightsFromColour(Work& w, const PrepareSteps& steps) {
    PreparedMaterial& p = w.p;
    bool normals = !p.said[normalRole].empty();
    const std::string where =
        w.option.folder.path.empty() ? w.files[colourRole].shown : w.option.folder.shown;
    if (p.colour.fileAlpha && alphaHeights(w, p.colour, colourRole)) {
        w.files[heightRole] = w.files[colourRole];
        return normals || completeNormals(w, steps);
    }
    if (!p.error.what.empty())
        return false;
    if (!normals)
        return fail(p.error, where,
                    missingHeight(p.colour.fileAlpha
                                      ? "the colour map's alpha is the same everywhere: "
                                        "opacity, not height"
                                      : "the colour map has no alpha"));
    p.heights = flatHeights(w.width, w.height);
    p.said[heightRole] = "height none, flat";
    p.notes.push_back("no height map: the parallax effects have no relief");
    return true;
}

// Whether the heights are to have 16 bits: their file's, or 8 made larger.
bool wideHeights(const Work& w) {
    MapHeader header;
    return !w.files[heightRole].path.empty() && readMapHeader(w.files[heightRole].path, header) &&
           (header.bits == 16 || header.width < w.width || header.height < w.height);
}

// The height and normal files, decoded beside the colour map's decoding,
// while this thread tells the GL the size.
bool prepareBesideColour(Work& w, const PrepareSteps& steps) {
    MapImage decoded[roles];
    std::string errors[roles];
    bool decodedOK[roles] = {true, true, true};
    std::vector<std::thread> decoding;
    for (int r : {heightRole, normalRole})
        if (!w.files[r].path.empty())
            decoding.emplace_back([&, r] {
                decodedOK[r] = decodeMap(w.files[r].path, (Role)r, decoded[r], errors[r]);
            });
    if (steps.sized)
        steps.sized(w.width, w.height, wideHeights(w));
    for (std::thread& thread : decoding)
        thread.join();
    for (int r : {heightRole, normalRole})
        if (!decodedOK[r])
            return fail(w.p.error, w.files[r].shown, errors[r]);
    bool heightsAreNormals = false;
    if (!w.files[heightRole].path.empty() &&
        !readHeights(w, decoded[heightRole], heightsAreNormals))
        return false;
    if (heightsAreNormals &&
        !decodeMap(w.files[normalRole].path, normalRole, decoded[normalRole], errors[normalRole]))
        return fail(w.p.error, w.files[normalRole].shown, errors[normalRole]);
    if (!decoded[normalRole].data.empty() && !readNormals(w, decoded[normalRole]))
        return false;
    bool none = w.p.heights.data.empty() && w.p.normals.data.empty();
    return none || completeNormals(w, steps);
}

} // namespace

MaterialFiles findMaterialFiles(const MaterialOption& option) {
    MaterialFiles found;
    bool skip[roles];
    for (int r = 0; r < roles; r++) {
        found.files[r] = option.named[r];
        skip[r] = !option.named[r].path.empty();
    }
    found.normalDirectX = option.namedDirectX;
    if (!option.folder.path.empty()) {
        std::vector<std::string> names;
        FoundMaps maps;
        std::string error;
        if (!listFolder(option.folder, names, found.error))
            return found;
        if (!findMaps(names, skip, maps, error)) {
            fail(found.error, option.folder.shown, error);
            return found;
        }
        for (int r = 0; r < roles; r++)
            if (!skip[r] && !maps.names[r].empty())
                found.files[r] = {(fs::path(option.folder.path) / maps.names[r]).string(),
                                  (fs::path(option.folder.shown) / maps.names[r]).string()};
        if (!skip[normalRole])
            found.normalDirectX = maps.directX;
    }
    if (found.files[colourRole].path.empty())
        fail(found.error, option.folder.shown,
             "no colour map: no file's name says " + wordList(mapWords(colourRole)));
    return found;
}

bool prepareMaterial(const MaterialOption& option, const MaterialFiles& files,
                     const PrepareSteps& steps, PreparedMaterial& p) {
    p = PreparedMaterial();
    if (!files.error.what.empty())
        return fail(p.error, files.error.file, files.error.what);
    Work w{option, {files.files[0], files.files[1], files.files[2]}, files.normalDirectX, p};
    std::string colourError;
    bool colourOK = true;
    std::thread colour(
        [&] { colourOK = decodeMap(w.files[colourRole].path, colourRole, p.colour, colourError); });
    // Without the colour map's size from its header, the rest waits for its decoding.
    MapHeader header;
    bool sized = readMapHeader(w.files[colourRole].path, header);
    w.width = header.width;
    w.height = header.height;
    if (!sized) {
        colour.join();
        w.width = p.colour.width;
        w.height = p.colour.height;
    }
    bool prepared = (!sized && !colourOK) || prepareBesideColour(w, steps);
    if (colour.joinable())
        colour.join();
    if (!colourOK)
        return fail(p.error, w.files[colourRole].shown, colourError);
    if (!prepared)
        return false;
    if (p.colour.width != w.width || p.colour.height != w.height) // the header lied
        return fail(p.error, w.files[colourRole].shown,
                    "is damaged: its header's size is not its picture's");
    p.said[colourRole] = "colour " + fileText(w.files[colourRole], p.colour);
    if (p.colour.convertedGamma > 0) {
        char gamma[32];
        snprintf(gamma, sizeof gamma, "%.5g", p.colour.convertedGamma);
        p.said[colourRole] += std::string(", gamma ") + gamma + " converted to sRGB";
    }
    return !p.heights.data.empty() || heightsFromColour(w, steps);
}
