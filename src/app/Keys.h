// The keys and mouse buttons of the window, the one table of them: what each
// does and its line of help, from which --help and the docs' table are made.
#pragma once

#include <string>
#include <vector>

struct KeyBinding {
    const char* keys;  // the characters that press it; empty for a mouse button
    const char* shown; // as the help names it: "r, R", "1 to 8", "left-button drag"
    std::string does;  // its line of help
    void (*act)(unsigned char key);
};

const std::vector<KeyBinding>& keyBindings();

// The key handler's work: the action of the key's binding, if it has one.
void pressKey(unsigned char key);
