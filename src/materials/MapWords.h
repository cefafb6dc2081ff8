// Which map a file of a material's folder is, from the words of its name:
// split at - _ . and spaces, in either case ("Bricks_1K_Color.png" says
// colour). The one table of the words, for the search, its errors and --help.
#pragma once

#include <string>
#include <vector>

enum Role { colourRole, heightRole, normalRole, roles };
inline constexpr const char* roleNames[roles] = {"colour", "height", "normal"};

// The words that name the role's map, in the order --help and the errors
// list them; "base color" (two words) names the colour too. The words of
// the normal map's conventions follow a normal word or stand alone
// ("NormalGL", "nor_dx").
const std::vector<std::string>& mapWords(Role role);
const std::vector<std::string>& conventionWords(bool directX);

// "a, b or c".
std::string wordList(const std::vector<std::string>& words);

// The file extensions of the maps (.png, .jpg, .jpeg), in any case.
bool hasImageExtension(const std::string& name);

// The maps a folder holds, found by the words of their names: the file
// names of the colour, height and normal map, each empty where none says so,
// and whether the normal map is DirectX's. Without a colour word, a file
// named as another map without its word (rock.png beside rock_nm.png) is the
// colour map. Roles in skip are not looked for. False, with what is wrong in
// error, when the words are ambiguous or several files claim one role.
struct FoundMaps {
    std::string names[roles];
    bool directX = false;
};
bool findMaps(const std::vector<std::string>& fileNames, const bool skip[roles], FoundMaps& found,
              std::string& error);
