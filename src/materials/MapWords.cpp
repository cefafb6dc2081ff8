/*
 * Decides which file of a folder is the colour, height or normal map from its name alone; no file
 * is opened. wordsOf splits a name, whatNameSays sorts its words into roles, a convention and the
 * rest, and findMaps gathers candidates for each role over all names. Only after that pass can it
 * match files that name no map, choose between the normal map conventions and reject a role with
 * several claimants. The tables at the top serve both the search and the accessors that hand the
 * words out.
 */
#include "materials/MapWords.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Libraries' own words first, then games' short suffixes (_cc, _hm, _nm;
// c, h and n alone).
const std::vector<std::string> words[roles] = {
    {"color", "colour", "albedo", "diffuse", "diff", "basecolor", "basecolour", "col", "cc", "c"},
    {"height", "displacement", "disp", "bump", "hm", "h"},
    {"normal", "nor", "nrm", "nm", "n"},
};
const std::vector<std::string> openGLWords = {"gl", "opengl"};
const std::vector<std::string> directXWords = {"dx", "directx"};
const std::vector<std::string> extensions = {".png", ".jpg", ".jpeg"};

bool isOneOf(const std::string& word, const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Starts with one empty word, and a separator opens another only when the last has letters, so
// runs of separators add no empty words: "Bricks__1K-" gives bricks and 1k. A name of separators
// alone gives an empty list.
std::vector<std::string> wordsOf(const std::string& stem) {
    std::vector<std::string> found(1);
    for (char c : stem) {
        if (c == '-' || c == '_' || c == '.' || c == ' ') {
            if (!found.back().empty())
                found.emplace_back();
        } else {
            // tolower is undefined for negative values, which a plain char can hold in a non-ASCII
            // name.
            found.back() += (char)std::tolower((unsigned char)c);
        }
    }
    if (found.back().empty())
        found.pop_back();
    return found;
}

// What the words of one name say: the roles it names; for a normal map its
// convention (0 unsaid, 1 OpenGL's, 2 DirectX's, 3 both: ambiguous); and the
// words that say nothing of a map, which name the material.
struct NameSays {
    bool role[roles] = {false, false, false};
    int convention = 0;
    std::vector<std::string> rest;
};

// "Rock_NormalGL_2K" gives the normal role, convention 1 and the rest rock, 2k. A word that is
// only a convention, as in "rock_gl", sets the convention but no role.
NameSays whatNameSays(const std::string& stem) {
    NameSays says;
    std::vector<std::string> ws = wordsOf(stem);
    for (size_t i = 0; i < ws.size(); i++) {
        const std::string& w = ws[i];
        bool said = false;
        auto say = [&](int role) { says.role[role] = said = true; };
        // Taken as a pair so that "base" does not land in rest, where it would spoil the
        // comparison with the material's other files.
        if (w == "base" && i + 1 < ws.size() && (ws[i + 1] == "color" || ws[i + 1] == "colour")) {
            say(colourRole);
            i++;
            continue;
        }
        if (isOneOf(w, words[colourRole]))
            say(colourRole);
        if (isOneOf(w, words[heightRole]))
            say(heightRole);
        for (const std::string& n : words[normalRole]) {
            if (w == n)
                say(normalRole);
            for (int convention = 1; convention <= 2; convention++)
                for (const std::string& c : conventionWords(convention == 2))
                    if (w == n + c) {
                        say(normalRole);
                        // The conventions are bits: a name with both gl and dx ends at 1 | 2 = 3,
                        // which findMaps refuses.
                        says.convention |= convention;
                    }
        }
        if (isOneOf(w, openGLWords) || isOneOf(w, directXWords)) {
            says.convention |= isOneOf(w, openGLWords) ? 1 : 2;
            said = true;
        }
        if (!said)
            says.rest.push_back(w);
    }
    return says;
}

std::string claimants(const std::vector<std::string>& names) {
    std::string list;
    for (size_t i = 0; i < names.size(); i++)
        list += std::string(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return list;
}

} // namespace

const std::vector<std::string>& mapWords(Role role) {
    return words[role];
}

const std::vector<std::string>& conventionWords(bool directX) {
    return directX ? directXWords : openGLWords;
}

std::string wordList(const std::vector<std::string>& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); i++)
        text += std::string(i == 0 ? "" : i + 1 == list.size() ? " or " : ", ") + list[i];
    return text;
}

// The comparison includes the dot. A file called just ".png" has no extension for the filesystem
// library, so it is not an image here.
bool hasImageExtension(const std::string& name) {
    std::string extension = fs::path(name).extension().string();
    for (char& c : extension)
        c = (char)std::tolower((unsigned char)c);
    return isOneOf(extension, extensions);
}

bool findMaps(const std::vector<std::string>& fileNames, const bool skip[roles], FoundMaps& found,
              std::string& error) {
    found = FoundMaps();
    // Candidates a role; normal maps by convention (OpenGL's, or unsaid, then DirectX's).
    std::vector<std::string> candidates[roles], directX;
    // The other words of the files that name a map, and the files that name none.
    std::vector<std::vector<std::string>> materialWords;
    std::vector<std::pair<std::string, std::vector<std::string>>> unnamed;
    for (const std::string& name : fileNames) {
        if (!hasImageExtension(name))
            continue;
        NameSays says = whatNameSays(fs::path(name).stem().string());
        std::vector<std::string> said;
        // Skipped roles are left out here, so a name that says two maps is no conflict when one of
        // them is not looked for.
        for (int r = 0; r < roles; r++)
            if (says.role[r] && !skip[r])
                said.push_back(roleNames[r]);
        if (said.size() > 1) {
            error = "the name " + name + " says both " + said[0] + " and " + said[1] +
                    " map: rename the file, or name the maps with colour=, height=, normal=";
            return false;
        }
        // Skipped roles do count here: a file that names one is still no candidate for the unnamed
        // colour map, and its other words still help to find that map.
        if (!says.role[colourRole] && !says.role[heightRole] && !says.role[normalRole]) {
            unnamed.emplace_back(name, says.rest);
            continue;
        }
        materialWords.push_back(says.rest);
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
    // The rest must match word for word and in order: rock.png fits rock_nm.png, rock_2k.png does
    // not. An empty rest is passed over, or a file named gl.png would match normal.png.
    if (candidates[colourRole].empty() && !skip[colourRole])
        for (const auto& [name, rest] : unnamed)
            if (!rest.empty() &&
                std::find(materialWords.begin(), materialWords.end(), rest) != materialWords.end())
                candidates[colourRole].push_back(name);
    // Where both conventions are there, OpenGL's is the one the shaders read.
    bool directXOnly = candidates[normalRole].empty() && !directX.empty();
    // When an OpenGL or unsaid normal map exists, the DirectX ones are dropped uncounted, so
    // several of them are then no error.
    if (directXOnly)
        candidates[normalRole].swap(directX);
    // A role without candidates keeps its empty name and is no failure. When a later role fails,
    // found may already hold the names of earlier ones.
    for (int r = 0; r < roles; r++) {
        size_t n = candidates[r].size();
        if (n > 1) {
            error = (n == 2 ? std::string("two") : std::to_string(n)) + " files claim the " +
                    roleNames[r] + " map: " + claimants(candidates[r]) +
                    "; name the one to use with " + roleNames[r] + "=";
            return false;
        }
        if (n == 1)
            found.names[r] = candidates[r][0];
    }
    found.directX = directXOnly;
    return true;
}
