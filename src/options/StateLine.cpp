#include "options/StateLine.h"

#include "materials/Material.h"
#include "platform/WindowSystem.h"
#include "text/NumberText.h"
#include "workbench/Uniforms.h"
#include "workbench/Verbs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const double degreesPerRadian = 57.29577951308232;
// Below this the rotation's axis is lost in the rounding: no rotation.
const double leastSine = 1e-7;

std::string dataFolder;

// A word as a POSIX shell reads it back.
std::string shellWord(const std::string& word) {
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                               "0123456789_-+=.,/:@%") == std::string::npos)
        return word;
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string numbers(const float* values, int count) {
    std::string text;
    for (int i = 0; i < count; i++)
        text += (i > 0 ? "," : "") + numberText(values[i]);
    return text;
}

void add(std::vector<std::string>& words, const std::string& option, const std::string& value) {
    words.push_back(option);
    words.push_back(shellWord(value));
}

} // namespace

void setStateDataFolder(const std::string& folder) {
    dataFolder = folder;
}

void rotationOf(const float matrix[16], double rotation[4]) {
    // R(row, column) of the column-major matrix.
    auto r = [matrix](int row, int column) { return (double)matrix[column * 4 + row]; };
    // The unit quaternion (w, x, y, z), from its largest component, which
    // keeps the division away from zero at every angle.
    double w, x, y, z;
    double trace = r(0, 0) + r(1, 1) + r(2, 2);
    if (trace > 0.0) {
        double s = 2.0 * std::sqrt(trace + 1.0);
        w = s / 4.0;
        x = (r(2, 1) - r(1, 2)) / s;
        y = (r(0, 2) - r(2, 0)) / s;
        z = (r(1, 0) - r(0, 1)) / s;
    } else if (r(0, 0) > r(1, 1) && r(0, 0) > r(2, 2)) {
        double s = 2.0 * std::sqrt(1.0 + r(0, 0) - r(1, 1) - r(2, 2));
        w = (r(2, 1) - r(1, 2)) / s;
        x = s / 4.0;
        y = (r(0, 1) + r(1, 0)) / s;
        z = (r(0, 2) + r(2, 0)) / s;
    } else if (r(1, 1) > r(2, 2)) {
        double s = 2.0 * std::sqrt(1.0 + r(1, 1) - r(0, 0) - r(2, 2));
        w = (r(0, 2) - r(2, 0)) / s;
        x = (r(0, 1) + r(1, 0)) / s;
        y = s / 4.0;
        z = (r(1, 2) + r(2, 1)) / s;
    } else {
        double s = 2.0 * std::sqrt(1.0 + r(2, 2) - r(0, 0) - r(1, 1));
        w = (r(1, 0) - r(0, 1)) / s;
        x = (r(0, 2) + r(2, 0)) / s;
        y = (r(1, 2) + r(2, 1)) / s;
        z = s / 4.0;
    }
    if (w < 0.0) { // the same rotation, the other way round: 180 degrees at most
        w = -w;
        x = -x;
        y = -y;
        z = -z;
    }
    double sine = std::sqrt(x * x + y * y + z * z);
    double largest = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
    if (sine < leastSine) {
        rotation[0] = rotation[1] = rotation[2] = 0.0;
        rotation[3] = 1.0;
        return;
    }
    rotation[0] = 2.0 * std::atan2(sine, w) * degreesPerRadian;
    rotation[1] = x / largest;
    rotation[2] = y / largest;
    rotation[3] = z / largest;
}

// The one place the line is composed.
std::string stateLine() {
    std::vector<std::string> words = {"rainwright"};
    if (!dataFolder.empty())
        add(words, "--data", dataFolder);
    for (int m = 0; m < materialCount(); m++)
        add(words, "--material", materialText(m));
    // Until the workbench has written its uniforms into a program, the
    // start-up program draws with the GL's initial values: --shader and the
    // rest would write them. A comparison writes them every frame.
    if (comparing()) {
        add(words, "--compare",
            std::to_string(leftEffect()) + "," +
                (comparingReference() ? "reference" : std::to_string(selectedEffect())));
        add(words, "--divider", numberText((float)dividerShare()));
    }
    if (comparing() || workbenchUniformsWritten()) {
        if (!comparing())
            add(words, "--shader", std::to_string(selectedEffect()));
        add(words, "--set", std::to_string(selectedSet()));
        add(words, "--depth", numberText(depth()));
        add(words, "--bias", numberText(bias()));
    }
    add(words, "--method", std::to_string(drawMethod()));
    add(words, "--light", numbers(lightPosition(), 3));
    if (orbiting())
        words.push_back("--orbit");
    if (!animating())
        words.push_back("--frozen");
    double rotation[4];
    rotationOf(rotationMatrix(), rotation);
    float turned[4] = {(float)rotation[0], (float)rotation[1], (float)rotation[2],
                       (float)rotation[3]};
    add(words, "--rotate", numbers(turned, 4));
    add(words, "--fov", numberText(fieldOfView()));
    int width = 0, height = 0;
    windowSize(width, height);
    add(words, "--size", std::to_string(width) + "x" + std::to_string(height));
    for (const std::string& assignment : uniformAssignments())
        add(words, "--uniform", assignment);
    // The left side of a comparison is shown with its settings too.
    if (comparing() && !comparingReference())
        for (const std::string& assignment : uniformAssignmentsOf(leftEffect()))
            add(words, "--uniform", std::to_string(leftEffect()) + ":" + assignment);
    if (overlayOn())
        words.push_back("--overlay");
    if (panelOn())
        words.push_back("--panel");

    std::string line;
    for (const std::string& word : words)
        line += (line.empty() ? "" : " ") + word;
    return line;
}

void printStateLine() {
    std::printf("%s\n", stateLine().c_str());
    std::fflush(stdout);
}
