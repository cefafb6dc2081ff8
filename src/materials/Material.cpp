#include "materials/Material.h"

#include "materials/MaterialImage.h"
#include "materials/NormalMap.h"
#include "platform/RowBands.h"
#include "text/NumberText.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char* const roleNames[roles] = {"colour", "height", "normal"};
// The words that name each map, in the order --help and the errors list them.
const char* const colourWords[] = {"color", "colour",    "albedo",     "diffuse",
                                   "diff",  "basecolor", "basecolour", "col"};
const char* const heightWords[] = {"height", "displacement", "disp", "bump"};
const char* const normalWords[] = {"normal", "nor", "nrm"};
const char* const extensions[] = {".png", ".jpg", ".jpeg"};
const float largestDepth = 1.0f; // texture units: the whole square's width
const float largestBias = 1.0f;

struct Material {
    MaterialOption option;
    std::string name;
    bool loaded = false;
};

std::vector<Material> materials;
int loadedUpTo = 0; // materials tried so far
struct MaterialFile {
    int material;
    std::string path;
};
std::vector<MaterialFile> watchedFiles;

std::string lowered(std::string text) {
    for (char& c : text)
        c = (char)std::tolower((unsigned char)c);
    return text;
}

// ------------------------------------------------------------------ the option

NamedFile namedFile(const std::string& text) {
    return {fs::absolute(text).lexically_normal().string(), text};
}

bool readNumber(const std::string& text, float lowest, float highest, float& value) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(value) && value >= lowest &&
           value <= highest;
}

bool readKey(const std::string& key, const std::string& value, MaterialOption& option,
             std::string& error) {
    auto file = [&](int role, bool directX) {
        if (!option.named[role].path.empty()) {
            error = "names a " + std::string(roleNames[role]) + " map twice";
            return false;
        }
        option.named[role] = namedFile(value);
        option.namedDirectX = option.namedDirectX || directX;
        return true;
    };
    if (key == "colour" || key == "color")
        return file(colourRole, false);
    if (key == "height")
        return file(heightRole, false);
    if (key == "normal" || key == "normal-dx")
        return file(normalRole, key == "normal-dx");
    if (key != "depth" && key != "bias") {
        error = "unknown key '" + key + "' (the keys are colour, height, normal, normal-dx, " +
                "depth and bias)";
        return false;
    }
    bool depth = key == "depth";
    if ((depth && option.depthGiven) || (!depth && option.biasGiven)) {
        error = "gives " + key + " twice";
        return false;
    }
    float& target = depth ? option.depth : option.bias;
    bool read = depth ? readNumber(value, 0.0f, largestDepth, target)
                      : readNumber(value, -largestBias, largestBias, target);
    if (!read) {
        error = key + "='" + value + "' is not a number from " +
                (depth ? "0 to 1 (texture units)" : "-1 to 1 (texture units)");
        return false;
    }
    (depth ? option.depthGiven : option.biasGiven) = true;
    return true;
}

// ------------------------------------------------------------------ the folder

bool isOneOf(const std::string& word, const char* const* list, size_t n) {
    return std::find_if(list, list + n, [&](const char* w) { return word == w; }) != list + n;
}

template <size_t N> bool isOneOf(const std::string& word, const char* const (&list)[N]) {
    return isOneOf(word, list, N);
}

std::vector<std::string> wordsOf(const std::string& stem) {
    std::vector<std::string> words(1);
    for (char c : lowered(stem)) {
        if (c == '-' || c == '_' || c == '.' || c == ' ') {
            if (!words.back().empty())
                words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    return words;
}

// What the words of one name say: the roles it names, and for a normal map
// its convention (0 unsaid, 1 OpenGL's, 2 DirectX's, 3 both: ambiguous).
struct NameSays {
    bool role[roles] = {false, false, false};
    int convention = 0;
};

NameSays whatNameSays(const std::string& stem) {
    NameSays says;
    std::vector<std::string> words = wordsOf(stem);
    for (size_t i = 0; i < words.size(); i++) {
        const std::string& w = words[i];
        bool baseColour = w == "base" && i + 1 < words.size() &&
                          (words[i + 1] == "color" || words[i + 1] == "colour");
        says.role[colourRole] = says.role[colourRole] || baseColour || isOneOf(w, colourWords);
        says.role[heightRole] = says.role[heightRole] || isOneOf(w, heightWords);
        for (const char* n : normalWords) {
            std::string word = n;
            if (w == word || w == word + "gl" || w == word + "dx")
                says.role[normalRole] = true;
            if (w == word + "gl")
                says.convention |= 1;
            if (w == word + "dx")
                says.convention |= 2;
        }
        if (w == "gl" || w == "opengl")
            says.convention |= 1;
        if (w == "dx" || w == "directx")
            says.convention |= 2;
    }
    return says;
}

bool hasImageExtension(const std::string& name) {
    std::string extension = lowered(fs::path(name).extension().string());
    return isOneOf(extension, extensions);
}

std::string wordList(const char* const* words, size_t n) {
    std::string list;
    for (size_t i = 0; i < n; i++)
        list += std::string(i == 0 ? "" : i + 1 == n ? " or " : ", ") + words[i];
    return list;
}

template <size_t N> std::string wordList(const char* const (&words)[N]) {
    return wordList(words, N);
}

// ------------------------------------------------------------------ loading

using Clock = std::chrono::steady_clock;

// A material's maps as they were found and read, ready for the GL.
struct Prepared {
    NamedFile files[roles];
    MapImage maps[roles]; // colour RGBA, height grey, normal RGB
    bool heightFromAlpha = false;
    bool normalDirectX = false;
    bool normalDerived = false;
    std::string fileSizes[roles]; // WxH as the files hold them
    MapImage colourAndHeight;     // unit 0
    std::string errorFile;        // what the error is about
    std::string error;
};

bool fail(Prepared& p, const std::string& file, const std::string& error) {
    p.errorFile = file;
    p.error = error;
    return false;
}

bool listFolder(const NamedFile& folder, std::vector<std::string>& names, Prepared& p) {
    std::error_code error;
    if (!fs::is_directory(folder.path, error))
        return fail(p, folder.shown,
                    fs::exists(folder.path, error) ? "is not a folder" : "does not exist");
    for (fs::directory_iterator it(folder.path, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error))
            names.push_back(it->path().filename().string());
    if (error)
        return fail(p, folder.shown, "cannot be read: " + error.message());
    std::sort(names.begin(), names.end());
    return true;
}

// Which file serves each role: the named ones, then what the folder's names say.
bool findFiles(const MaterialOption& option, Prepared& p) {
    bool skip[roles];
    for (int r = 0; r < roles; r++) {
        p.files[r] = option.named[r];
        skip[r] = !option.named[r].path.empty();
    }
    p.normalDirectX = option.namedDirectX;
    if (!option.folder.path.empty()) {
        std::vector<std::string> names;
        FoundMaps found;
        std::string error;
        if (!listFolder(option.folder, names, p))
            return false;
        if (!findMaps(names, skip, found, error))
            return fail(p, option.folder.shown, error);
        for (int r = 0; r < roles; r++)
            if (!skip[r] && !found.names[r].empty())
                p.files[r] = {(fs::path(option.folder.path) / found.names[r]).string(),
                              (fs::path(option.folder.shown) / found.names[r]).string()};
        if (!skip[normalRole])
            p.normalDirectX = found.directX;
    }
    if (p.files[colourRole].path.empty())
        return fail(p, option.folder.shown,
                    "no colour map: no file's name says " + wordList(colourWords));
    return true;
}

bool decodeInto(Prepared& p, int role, MapRole as, std::string& error) {
    return decodeMap(p.files[role].path, as, p.maps[role], error);
}

std::string sizeText(const MapImage& map) {
    return std::to_string(map.width) + "x" + std::to_string(map.height);
}

// The three files at once, each on a thread of its own; a normal map to be
// derived is derived beside the colour map's decoding, at the height map's size.
bool decodeFiles(const MaterialOption& option, Prepared& p) {
    const MapRole as[roles] = {MapRole::colour, MapRole::height, MapRole::normal};
    std::string errors[roles];
    bool decoded[roles] = {true, true, true};
    bool derive = p.files[normalRole].path.empty();
    std::vector<std::thread> threads;
    for (int r = 1; r < roles; r++)
        if (!p.files[r].path.empty())
            threads.emplace_back([&, r] {
                decoded[r] = decodeInto(p, r, as[r], errors[r]);
                if (r == heightRole && decoded[r] && derive)
                    p.maps[normalRole] = derivedNormals(p.maps[heightRole], option.depth);
            });
    decoded[colourRole] = decodeInto(p, colourRole, as[colourRole], errors[colourRole]);
    for (std::thread& thread : threads)
        thread.join();
    p.normalDerived = derive;
    for (int r = 0; r < roles; r++) {
        if (!decoded[r])
            return fail(p, p.files[r].shown, errors[r]);
        p.fileSizes[r] = sizeText(p.maps[r]);
    }
    return true;
}

// Without a height map, the colour map's alpha serves, as in the shipped sets.
bool heightFromAlpha(const MaterialOption& option, Prepared& p) {
    MapImage& colour = p.maps[colourRole];
    if (!colour.fileAlpha)
        return fail(p, option.folder.path.empty() ? p.files[colourRole].shown : option.folder.shown,
                    "no height map: no file's name says " + wordList(heightWords) +
                        ", and the colour map has no alpha");
    p.heightFromAlpha = true;
    p.files[heightRole] = p.files[colourRole];
    if (colour.fileBits == 16) {
        std::string error;
        if (!decodeInto(p, heightRole, MapRole::alphaHeight, error))
            return fail(p, p.files[colourRole].shown, error);
        return true;
    }
    MapImage& height = p.maps[heightRole];
    height.width = colour.width;
    height.height = colour.height;
    height.channels = 1;
    height.fileBits = colour.fileBits;
    height.data.resize((size_t)colour.width * colour.height);
    for (size_t i = 0; i < height.data.size(); i++)
        height.data[i] = colour.data[i * 4 + 3];
    return true;
}

// Maps of other sizes than the colour map's are resampled to it, with a line;
// normals derived at another size are derived again from the resampled heights.
void matchSizes(const std::string& set, Prepared& p) {
    const MapImage& colour = p.maps[colourRole];
    for (int r = heightRole; r < roles; r++) {
        MapImage& map = p.maps[r];
        if (map.data.empty() || (map.width == colour.width && map.height == colour.height))
            continue;
        if (r == normalRole && p.normalDerived) {
            map = MapImage();
            continue;
        }
        printf("%s: %s map %s resampled to the colour map's %s\n", set.c_str(), roleNames[r],
               sizeText(map).c_str(), sizeText(colour).c_str());
        map = resampled(map, colour.width, colour.height);
        if (r == normalRole)
            renormalise(map);
    }
}

void completeNormals(const MaterialOption& option, Prepared& p) {
    MapImage& normals = p.maps[normalRole];
    if (normals.data.empty())
        normals = derivedNormals(p.maps[heightRole], option.depth);
    else if (p.normalDirectX)
        flipGreen(normals);
}

// Unit 0: the colour in RGB, the height in alpha; 16 bits a sample where the
// height has 16.
void composeColourAndHeight(Prepared& p) {
    const MapImage& colour = p.maps[colourRole];
    const MapImage& height = p.maps[heightRole];
    MapImage& out = p.colourAndHeight;
    out.width = colour.width;
    out.height = colour.height;
    out.channels = 4;
    out.wide = height.wide;
    out.data.resize(colour.samples() * (out.wide ? 2 : 1));
    forEachRowBand(out.height, out.width, [&](int begin, int end) {
        for (size_t p = (size_t)begin * out.width; p < (size_t)end * out.width; p++) {
            if (!out.wide) {
                std::copy_n(&colour.data[p * 4], 3, &out.data[p * 4]);
                out.data[p * 4 + 3] = height.data[p];
                continue;
            }
            uint16_t* o = out.wideSamples() + p * 4;
            for (int c = 0; c < 3; c++)
                o[c] = (uint16_t)(colour.data[p * 4 + c] * 257);
            o[3] = height.wideSamples()[p];
        }
    });
}

bool prepare(const MaterialOption& option, const std::string& set, Prepared& p) {
    if (!findFiles(option, p) || !decodeFiles(option, p))
        return false;
    if (p.files[heightRole].path.empty() && !heightFromAlpha(option, p))
        return false;
    matchSizes(set, p);
    completeNormals(option, p);
    return true;
}

// ------------------------------------------------------------------ the GL

bool isPowerOfTwo(int n) {
    return (n & (n - 1)) == 0;
}

// What keeps the GL from holding the colour map's size, or empty.
std::string glRefusal(const MapImage& map, GLint internalFormat, GLenum format, GLenum type) {
    if ((!isPowerOfTwo(map.width) || !isPowerOfTwo(map.height)) && !GLEW_VERSION_2_0 &&
        !GLEW_ARB_texture_non_power_of_two)
        return "is " + sizeText(map) + ", which this GL cannot show: before OpenGL 2.0 (or " +
               "ARB_texture_non_power_of_two) a texture's sides are powers of two";
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, internalFormat, map.width, map.height, 0, format, type,
                 nullptr);
    GLint width = 0, largest = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (width == 0)
        return "is " + sizeText(map) + ", more than this GL's textures hold (at most " +
               std::to_string(largest) + " a side, memory allowing)";
    return "";
}

// Level 0 from the map and every level below it, made here (the GL's own
// generation costs a software renderer a tenth of a second a texture),
// filtered between levels: seen from afar or at a slant, a material's texels
// are many a pixel.
GLenum upload(GLuint name, GLint internalFormat, GLenum format, GLenum type, const MapImage& map) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (GLEW_EXT_texture_filter_anisotropic) {
        const GLfloat wanted = 8.0f;
        GLfloat largest = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(wanted, largest));
    }
    // Each level is halved on other threads while the GL takes the one before.
    const MapImage* level = &map;
    MapImage halves[2];
    for (int n = 0;; n++) {
        bool last = level->width == 1 && level->height == 1;
        MapImage& next = halves[n % 2];
        std::thread halving;
        if (!last)
            halving = std::thread([&next, level] { next = halved(*level); });
        glTexImage2D(GL_TEXTURE_2D, n, internalFormat, level->width, level->height, 0, format, type,
                     level->data.data());
        if (last)
            break;
        halving.join();
        level = &next;
    }
    return glGetError();
}

// The set's two textures made from the prepared maps; names it already has
// are given the new pictures. The active unit's binding and the unpack
// alignment are left as they were.
bool makeTextures(int set, Prepared& p) {
    bool wide = p.maps[heightRole].wide;
    GLint internal0 = wide ? GL_RGBA16 : GL_RGBA8;
    GLenum type0 = wide ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE;
    std::string refusal = glRefusal(p.maps[colourRole], internal0, GL_RGBA, type0);
    if (!refusal.empty())
        return fail(p, p.files[colourRole].shown, refusal);

    GLint oldBinding = 0, oldAlignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldBinding);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // RGB rows of any width
    for (int unit = 0; unit < 2; unit++) {
        if (textures[set][unit] <= 0) {
            GLuint name = 0;
            glGenTextures(1, &name);
            textures[set][unit] = (int)name;
        }
    }
    // The colour and height are composed on other threads while the GL takes the normals.
    std::thread composing([&p] { composeColourAndHeight(p); });
    GLenum error =
        upload((GLuint)textures[set][1], GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, p.maps[normalRole]);
    composing.join();
    if (error == GL_NO_ERROR)
        error = upload((GLuint)textures[set][0], internal0, GL_RGBA, type0, p.colourAndHeight);
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
    glBindTexture(GL_TEXTURE_2D, (GLuint)oldBinding);
    if (error != GL_NO_ERROR)
        return fail(p, p.files[colourRole].shown,
                    std::string("the GL refused its texture: ") +
                        (const char*)gluErrorString(error));
    return true;
}

// ------------------------------------------------------------------ reports

std::string setLabel(int m) {
    return "set " + std::to_string(setOfMaterial(m) + 1) + " " + materials[m].name;
}

std::string mapText(const Prepared& p, int role) {
    const MapImage& map = p.maps[role];
    std::string bits = std::to_string(map.fileBits) + "-bit";
    if (role == heightRole && p.heightFromAlpha)
        return "height the colour map's alpha, " + bits;
    if (role == normalRole && p.normalDerived)
        return "normal derived";
    std::string text = std::string(roleNames[role]) + " " + p.files[role].shown + " " +
                       p.fileSizes[role] + " " + bits;
    if (role == normalRole && p.normalDirectX)
        text += " DirectX, converted";
    return text;
}

void reportLoaded(int m, const Prepared& p, Clock::time_point start) {
    const MaterialOption& option = materials[m].option;
    long ms =
        (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    printf("%s: %s, %s, %s; depth %s, bias %s; loaded in %ld ms\n", setLabel(m).c_str(),
           mapText(p, colourRole).c_str(), mapText(p, heightRole).c_str(),
           mapText(p, normalRole).c_str(), numberText(option.depth).c_str(),
           numberText(option.bias).c_str(), ms);
    fflush(stdout);
}

void reportFailure(int m, const Prepared& p, const char* consequence) {
    // What the loaders said on standard output comes first.
    fflush(stdout);
    fprintf(stderr, "%s: error: %s; %s %s\n", p.errorFile.c_str(), p.error.c_str(),
            setLabel(m).c_str(), consequence);
}

// Material m's maps made into its set; false after its line.
bool load(int m, const char* consequence) {
    Clock::time_point start = Clock::now();
    const MaterialOption& option = materials[m].option;
    Prepared p;
    if (!prepare(option, setLabel(m), p) || !makeTextures(setOfMaterial(m), p)) {
        reportFailure(m, p, consequence);
        return false;
    }
    textures_param[setOfMaterial(m)][0] = option.depth;
    textures_param[setOfMaterial(m)][1] = option.bias;
    materials[m].loaded = true;
    reportLoaded(m, p, start);
    return true;
}

std::string materialName(const MaterialOption& option) {
    const NamedFile& named = option.folder.path.empty() ? option.named[colourRole] : option.folder;
    fs::path path = fs::path(named.path);
    if (path.filename().empty()) // a folder named with a slash at its end
        path = path.parent_path();
    return (option.folder.path.empty() ? path.stem() : path.filename()).string();
}

} // namespace

std::vector<std::string> mapWords(Role role) {
    switch (role) {
    case colourRole:
        return {std::begin(colourWords), std::end(colourWords)};
    case heightRole:
        return {std::begin(heightWords), std::end(heightWords)};
    default:
        return {std::begin(normalWords), std::end(normalWords)};
    }
}

bool readMaterialOption(const std::string& text, MaterialOption& option, std::string& error) {
    option = MaterialOption();
    option.text = text;
    if (text.empty()) {
        error = "names no folder and no file";
        return false;
    }
    size_t at = 0;
    for (bool first = true; at <= text.size(); first = false) {
        size_t comma = std::min(text.find(',', at), text.size());
        std::string item = text.substr(at, comma - at);
        at = comma + 1;
        size_t equals = item.find('=');
        if (first && equals == std::string::npos && !item.empty()) {
            option.folder = namedFile(item);
            continue;
        }
        if (equals == std::string::npos || equals == 0) {
            error = "'" + item + "' is not KEY=VALUE";
            return false;
        }
        std::string key = item.substr(0, equals), value = item.substr(equals + 1);
        if (value.empty()) {
            error = "'" + item + "' has no value";
            return false;
        }
        if (!readKey(key, value, option, error))
            return false;
    }
    if (option.folder.path.empty() && option.named[colourRole].path.empty()) {
        error = "names no folder and no colour map (colour=FILE)";
        return false;
    }
    if (!option.biasGiven)
        option.bias = option.depth * defaultBiasPerDepth;
    return true;
}

bool findMaps(const std::vector<std::string>& fileNames, const bool skip[roles], FoundMaps& found,
              std::string& error) {
    found = FoundMaps();
    // Candidates a role; normal maps by convention (OpenGL's, or unsaid, then DirectX's).
    std::vector<std::string> candidates[roles], directX;
    for (const std::string& name : fileNames) {
        if (!hasImageExtension(name))
            continue;
        NameSays says = whatNameSays(fs::path(name).stem().string());
        int named = 0;
        std::string said;
        for (int r = 0; r < roles; r++)
            if (says.role[r] && !skip[r])
                said += std::string(named++ ? " and " : "") + roleNames[r];
        if (named > 1) {
            error = "the name " + name + " says both " + said +
                    " map: rename the file, or name the maps with colour=, height=, normal=";
            return false;
        }
        for (int r = 0; r < roles; r++) {
            if (!says.role[r] || skip[r])
                continue;
            if (r == normalRole && says.convention == 3) {
                error = "the name " + name + " says both gl and dx: rename the file, or name it " +
                        "with normal= or normal-dx=";
                return false;
            }
            (r == normalRole && says.convention == 2 ? directX : candidates[r]).push_back(name);
        }
    }
    // Where both conventions are there, OpenGL's is the one the shaders read.
    bool directXOnly = candidates[normalRole].empty() && !directX.empty();
    if (directXOnly)
        candidates[normalRole].swap(directX);
    for (int r = 0; r < roles; r++) {
        if (candidates[r].size() > 1) {
            error = "two files claim the " + std::string(roleNames[r]) +
                    " map: " + candidates[r][0] + " and " + candidates[r][1] +
                    "; name the one to use with " + roleNames[r] + "=";
            return false;
        }
        if (!candidates[r].empty())
            found.names[r] = candidates[r][0];
    }
    found.directX = directXOnly;
    return true;
}

void addMaterials(const std::vector<MaterialOption>& options) {
    for (const MaterialOption& option : options) {
        materials.push_back({option, materialName(option), false});
        // What cannot be found now is said when it is loaded.
        Prepared p;
        findFiles(option, p);
        for (const NamedFile& file : p.files)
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
    const MaterialOption& option = materials[m].option;
    std::string text = option.folder.path;
    for (int role = 0; role < roles; role++) {
        if (option.named[role].path.empty())
            continue;
        bool directX = role == normalRole && option.namedDirectX;
        text += (text.empty() ? "" : ",") + std::string(directX ? "normal-dx" : roleNames[role]) +
                "=" + option.named[role].path;
    }
    if (option.depthGiven)
        text += ",depth=" + numberText(option.depth);
    if (option.biasGiven)
        text += ",bias=" + numberText(option.bias);
    return text;
}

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

const char* materialFilePath(int file) {
    return watchedFiles[file].path.c_str();
}

int materialOfFile(int file) {
    return watchedFiles[file].material;
}

int setCount() {
    return numberOfSets + materialCount();
}

bool setShowable(int set) {
    return set >= 0 && set < setCount() &&
           (set < numberOfSets || materialLoaded(set - numberOfSets));
}
