/*
 * Holds the window's key table and runs the action that a pressed key names. bindings() makes the
 * rows, keyBindings() keeps them, and pressKey() looks a character up in them and calls its
 * action, which hands over to a verb. No state of the view is kept here: an action that depends on
 * the present state asks for it when pressed.
 */
#include "app/Keys.h"

#include "options/StateLine.h"
#include "shaderdev.h"
#include "text/NumberText.h"
#include "workbench/Verbs.h"

#include <cstring>

// Row order matters twice: the help prints in it, and pressKey takes the first row that holds the
// character. A row with empty keys and a null action serves the help alone. The actions are plain
// function pointers, so their lambdas cannot capture anything. Case counts: r is listed in both,
// while S does nothing.
static std::vector<KeyBinding> bindings() {
    // Steps and limits in the help are formatted from the constants, so the text follows when one
    // changes.
    const std::string fovStep = numberText(zoomStep) + " degrees";
    return {
        {"", "left-button drag",
         "turn the scene (virtual trackball); while the button is held it keeps turning by the "
         "last step",
         nullptr},
        {"-", "-",
         "zoom out: field of view +" + fovStep + ", at most " + numberText(widestFieldOfView),
         [](unsigned char) { zoom(true); }},
        {"=", "=",
         "zoom in: field of view -" + fovStep + ", at least " + numberText(narrowestFieldOfView),
         [](unsigned char) { zoom(false); }},
        {"12345678", "1 to 8", "select effect 1 to 8",
         [](unsigned char key) { selectEffect(key - '0'); }},
        {"0", "0", "select texture set 2 (deep relief)", [](unsigned char) { selectSet(2); }},
        {"9", "9", "select texture set 1 (low relief)", [](unsigned char) { selectSet(1); }},
        {"s", "s", "step through all texture sets: 1, 2, then the materials",
         [](unsigned char) { stepSet(); }},
        {"rR", "r, R", "reload and rebuild all shader programs from their files",
         [](unsigned char) { reload(); }},
        {"q", "q", std::string("particles as ") + drawMethodNames[0],
         [](unsigned char) { setDrawMethod(1); }},
        {"w", "w", std::string("particles as textured ") + drawMethodNames[1],
         [](unsigned char) { setDrawMethod(2); }},
        {"e", "e", std::string("particles as ") + drawMethodNames[2],
         [](unsigned char) { setDrawMethod(3); }},
        {"a", "a", "particle animation on or off",
         [](unsigned char) { setAnimation(!animating()); }},
        {"l", "l", "light orbit on or off", [](unsigned char) { setOrbit(!orbiting()); }},
        {"xyz", "x, y, z", "snap the view so that the named axis points at you",
         [](unsigned char key) { snapView((char)key); }},
        {"c", "c",
         "compare side by side: the effect before the selected one left of a divider, the "
         "selected one right of it; digits change the right side; c again ends it",
         [](unsigned char) { toggleComparison(); }},
        {"t", "t",
         "compare the selected effect, left of a divider, with the relief it imitates drawn "
         "exactly, its reference, right of it (slow: seconds a frame); t again ends it",
         [](unsigned char) {
             // The selected effect is read at the press, so t after an ended comparison starts
             // with whatever is selected by then.
             if (comparingReference())
                 endComparison();
             else
                 compareWithReference(selectedEffect());
         }},
        {"", "right-button drag", "move the comparison's divider", nullptr},
        {"]", "]",
         "relief a tenth deeper: the texture set's depth (heightScale) times " +
             numberText((float)reliefStep) + ", at most " + numberText(deepestRelief),
         [](unsigned char) { stepDepth(true); }},
        {"[", "[",
         "that tenth back: the depth divided by " + numberText((float)reliefStep) +
             "; steps one way and as many back give the depth back",
         [](unsigned char) { stepDepth(false); }},
        {"i", "i",
         "text overlay on or off: effect, texture set, depth, bias, frame rate, the first shader "
         "error",
         [](unsigned char) { toggleOverlay(); }},
        {"p", "p", "print the command line that starts the program showing this view",
         [](unsigned char) { printStateLine(); }},
        {"g", "g",
         "panel on or off: every setting and the program's uniforms as controls under the "
         "mouse, its errors and warnings, the frame times",
         [](unsigned char) { setPanel(!panelOn()); }},
    };
}

const std::vector<KeyBinding>& keyBindings() {
    // Built at the first call only, so a key press builds no strings and the returned reference
    // stays valid until the program ends.
    static const std::vector<KeyBinding> table = bindings();
    return table;
}

void pressKey(unsigned char key) {
    // strchr also finds a string's closing zero, so key 0 would match the first row with an
    // action, "-", and zoom out.
    if (key == 0)
        return;
    for (const KeyBinding& binding : keyBindings())
        if (binding.act && std::strchr(binding.keys, key)) {
            // The key goes along because one row can serve several characters: '5' - '0' selects
            // effect 5, and x, y or z names the axis itself.
            binding.act(key);
            return;
        }
}
