/*
 * Parses the comma-separated text of a material option into a MaterialOption, and turns one back
 * into text or into a short name. The text is cut at its commas: a first item without an equals
 * sign is the folder, and the others go through readKey, which fills one field each and refuses
 * repeats. Defaults are settled after the last item, since keys may come in any order. A failed
 * read returns false with a phrase in error and may leave the option partly filled. Whether the
 * files exist is not checked here.
 */
#include "materials/MaterialOption.h"

#include "text/NumberText.h"
#include "text/Readers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* const keys = "colour, height, normal, normal-dx, depth and bias";

// Keeps the path twice: absolute and normalised for opening, as typed for messages. The
// normalising is purely textual, so "maps/../oak" loses its detour without the disk being
// consulted.
bool namedFile(const std::string& text, NamedFile& file, std::string& error) {
    std::error_code failure;
    fs::path absolute = fs::absolute(text, failure);
    if (failure) {
        error =
            "names '" + text + "' from a working folder that cannot be read: " + failure.message();
        return false;
    }
    file = {absolute.lexically_normal().string(), text};
    return true;
}

bool readKey(const std::string& key, const std::string& value, MaterialOption& option,
             std::string& error) {
    // A non-empty path marks a role as taken, so normal and normal-dx, which share one slot,
    // cannot both be given.
    auto file = [&](int role, bool directX) {
        if (!option.named[role].path.empty()) {
            error = "names a " + std::string(roleNames[role]) + " map twice";
            return false;
        }
        option.namedDirectX = option.namedDirectX || directX;
        return namedFile(value, option.named[role], error);
    };
    if (key == "colour" || key == "color")
        return file(colourRole, false);
    if (key == "height")
        return file(heightRole, false);
    if (key == "normal" || key == "normal-dx")
        return file(normalRole, key == "normal-dx");
    if (key != "depth" && key != "bias") {
        error = "unknown key '" + key + "' (the keys are " + keys + ")";
        return false;
    }
    bool depth = key == "depth";
    if ((depth && option.depthGiven) || (!depth && option.biasGiven)) {
        error = "gives " + key + " twice";
        return false;
    }
    // Depth runs from 0 to largestDepth, bias from -largestDepth to largestDepth.
    float lowest = depth ? 0.0f : -largestDepth;
    float& read = depth ? option.depth : option.bias;
    if (!readNumber(value, lowest, largestDepth, read).empty()) {
        error = key + "='" + value + "' is not a number from " + numberText(lowest) + " to " +
                numberText(largestDepth) + " (texture units)";
        return false;
    }
    read += 0.0f; // -0 is 0, which it means
    (depth ? option.depthGiven : option.biasGiven) = true;
    return true;
}

// True only when the whole stem, in any case, equals a map word; a stem that merely contains one
// does not count.
bool saysOnlyAMap(std::string stem) {
    // Through unsigned char, because tolower is undefined for negative values other than EOF.
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return (char)std::tolower(c); });
    for (int r = 0; r < roles; r++) {
        const std::vector<std::string>& words = mapWords((Role)r);
        if (std::find(words.begin(), words.end(), stem) != words.end())
            return true;
    }
    return false;
}

} // namespace

// Half the depth, negated: 0.1 gives -0.05. Zero is handled apart so that the result is not -0.
float defaultBias(float depth) {
    return depth == 0.0f ? 0.0f : -depth / 2;
}

bool readMaterialOption(const std::string& text, MaterialOption& option, std::string& error) {
    option = MaterialOption();
    option.text = text;
    if (text.empty()) {
        error = "names no folder and no file";
        return false;
    }
    size_t at = 0;
    // The bound includes text.size() so that a trailing comma yields an empty last item, which is
    // refused; after a normal last item, at is size + 1 and the loop ends.
    for (bool first = true; at <= text.size(); first = false) {
        size_t comma = std::min(text.find(',', at), text.size());
        std::string item = text.substr(at, comma - at);
        at = comma + 1;
        size_t equals = item.find('=');
        if (first && equals == std::string::npos && !item.empty()) {
            if (!namedFile(item, option.folder, error))
                return false;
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
    // Only now is the depth final: bias may precede it in the text.
    if (!option.biasGiven)
        option.bias = defaultBias(option.depth);
    return true;
}

// Depth and bias appear only when they were given, so a default is not mistaken for a choice.
// Their commas need no test, as an option that was read successfully has a folder or a colour map
// before them.
std::string optionText(const MaterialOption& option) {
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

std::string materialNameOf(const MaterialOption& option) {
    if (!option.folder.path.empty()) {
        fs::path path(option.folder.path);
        if (path.filename().empty()) // a folder named with a slash at its end
            path = path.parent_path();
        return path.filename().string();
    }
    // With no folder, the colour file names the material: "/m/oak/bark.png" gives "bark", but
    // "oak" if "bark" were itself a map word.
    fs::path colour(option.named[colourRole].path);
    std::string stem = colour.stem().string();
    return saysOnlyAMap(stem) ? colour.parent_path().filename().string() : stem;
}
