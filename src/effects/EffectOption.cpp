/*
 * Turns the text of one effect option into the source files and the name it stands for, and back
 * into text. readEffectOption splits the text at its commas, sets the name aside and collects the
 * paths. Only then does findSources decide, by the number of paths and by what is on disk, which
 * file is which stage, and check that each can be opened. A failure ends the reading with false
 * and its reason in error, and option may then be partly filled.
 */
#include "effects/EffectOption.h"

#include "platform/RegularFile.h"

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The name's characters: it is drawn by the program's font, printed in
// tables and given back on the state line, where a comma would end it.
bool nameFits(const std::string& name) {
    // Read as unsigned, the bytes of a non-ASCII UTF-8 character lie above '~' and fail; a space
    // passes.
    for (unsigned char c : name)
        if (c < ' ' || c > '~' || c == ',')
            return false;
    return !name.empty();
}

// "fx/ripple/" as "fx/ripple", so that the folder has its name.
std::string withoutEndSlash(const fs::path& path) {
    // Normalizing works on the text alone: "fx/../a.frag" becomes "a.frag" without a look at the
    // disk or its links. A path that ends in a slash has no filename, and its parent path is the
    // same path without the slash.
    fs::path normal = path.lexically_normal();
    return (normal.has_filename() || !normal.has_parent_path() ? normal : normal.parent_path())
        .string();
}

} // namespace

bool readSourceName(const std::string& text, SourceFile& file, std::string& error) {
    if (text.empty()) {
        error = "names no file";
        return false;
    }
    std::error_code failure;
    fs::path path = fs::absolute(text, failure);
    if (failure) {
        error =
            "names '" + text + "' from a working folder that cannot be read: " + failure.message();
        return false;
    }
    // path is absolute, shown is as the user wrote it, for messages: from /work, "fx/a.frag" gives
    // "/work/fx/a.frag" and "fx/a.frag".
    file = {withoutEndSlash(path), withoutEndSlash(text)};
    return true;
}

namespace {

SourceFile withExtension(const SourceFile& base, const char* extension) {
    // The extension is appended, not exchanged, so a folder named "ripple.v2" leads to
    // "ripple.v2.frag".
    return {base.path + extension, base.shown + extension};
}

bool exists(const SourceFile& file) {
    std::error_code failure;
    return fs::exists(file.path, failure);
}

// The file is named unless it is the whole option, which the message names.
bool readable(const SourceFile& file, const std::string& text, std::string& error) {
    std::string why;
    int fd = openRegularFile(file.path.c_str(), &why);
    if (fd < 0) {
        error = (file.shown == text ? "" : "'" + file.shown + "' ") + "cannot be read: " + why;
        return false;
    }
    close(fd);
    return true;
}

// DIR/NAME: a folder stands for NAME its own name in it.
bool findPair(const SourceFile& given, EffectOption& option, std::string& error) {
    // With "fx/ripple" a folder the pair is fx/ripple/ripple.vert and .frag; otherwise it is
    // fx/ripple.vert and fx/ripple.frag.
    SourceFile base = given;
    std::error_code failure;
    if (fs::is_directory(given.path, failure)) {
        std::string name = fs::path(given.path).filename().string();
        base = {(fs::path(given.path) / name).string(), (fs::path(given.shown) / name).string()};
    }
    SourceFile vertex = withExtension(base, ".vert"), fragment = withExtension(base, ".frag");
    // Only the fragment source is required. A missing vertex source leaves option.vertex empty,
    // which addEffects takes as the sign to use a shipped one.
    if (!exists(fragment)) {
        error = exists(vertex)
                    ? "finds '" + vertex.shown + "' but no '" + fragment.shown + "'"
                    : "finds neither '" + vertex.shown + "' nor '" + fragment.shown + "'";
        return false;
    }
    option.fragment = fragment;
    if (exists(vertex))
        option.vertex = vertex;
    return true;
}

// Two paths are taken as vertex, then fragment, whatever their extensions. A single path is a pair
// when it is a folder, or when nothing exists there and it has no extension; an existing file
// without an extension is therefore a fragment source. A missing "a.frag" also counts as a
// fragment source, and the check at the end says why it cannot be read.
bool findSources(const std::vector<std::string>& paths, EffectOption& option, std::string& error) {
    if (paths.empty() || paths.size() > 2) {
        error = "is not FRAG, VERT,FRAG or DIR/NAME";
        return false;
    }
    SourceFile first;
    if (!readSourceName(paths[0], first, error))
        return false;
    std::error_code failure;
    if (paths.size() == 2) {
        option.vertex = first;
        if (!readSourceName(paths[1], option.fragment, error))
            return false;
    } else if (fs::is_directory(first.path, failure) ||
               (!exists(first) && !fs::path(first.path).has_extension())) {
        if (!findPair(first, option, error))
            return false;
    } else if (fs::path(first.path).extension() == ".vert") {
        error = "names a vertex source alone: give VERT,FRAG";
        return false;
    } else {
        option.fragment = first;
    }
    return (option.vertex.path.empty() || readable(option.vertex, option.text, error)) &&
           readable(option.fragment, option.text, error);
}

} // namespace

bool readEffectOption(const std::string& text, EffectOption& option, std::string& error) {
    option = EffectOption();
    option.text = text;
    std::vector<std::string> paths;
    size_t at = 0;
    // The <= lets a trailing comma count as an empty item: in "a.frag," the second pass starts at
    // 7, the text's size, and is refused as an empty file name. So is an empty text.
    while (at <= text.size()) {
        size_t comma = std::min(text.find(',', at), text.size());
        std::string item = text.substr(at, comma - at);
        at = comma + 1;
        // Any item with an equals sign is a key, never a path, and the first sign splits it:
        // "name=a=b" gives the name "a=b".
        size_t equals = item.find('=');
        if (equals == std::string::npos) {
            if (item.empty()) {
                error = "has an empty file name";
                return false;
            }
            paths.push_back(item);
            continue;
        }
        std::string key = item.substr(0, equals), value = item.substr(equals + 1);
        if (key != "name") {
            error = "unknown key '" + key + "' (the key is name)";
            return false;
        }
        if (option.named) {
            error = "gives name twice";
            return false;
        }
        if (!nameFits(value)) {
            error = "name='" + value + "' is not printable ASCII without a comma";
            return false;
        }
        option.name = value;
        option.named = true;
    }
    if (!findSources(paths, option, error))
        return false;
    // Taken from the fragment source only once it is found: "fx/ripple.frag" gives "ripple".
    if (!option.named)
        option.name = fs::path(option.fragment.path).stem().string();
    return true;
}

std::string effectOptionText(const EffectOption& option) {
    // Absolute paths keep the text valid from another working folder. A name that came from the
    // file is left out, since reading the text derives it again.
    std::string text = option.fragment.path;
    if (!option.vertex.path.empty())
        text = option.vertex.path + "," + text;
    return option.named ? text + ",name=" + option.name : text;
}
