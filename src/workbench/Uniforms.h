// Uniforms of the selected program set by name: checked against the uniforms
// the program declares and uses (float, vec2 to vec4, int), kept for that
// program across its rebuilds and saves until cleared, and listed with
// their current values.
#pragma once

#include <string>
#include <vector>

// The values of one setting, as `uniform NAME VALUE[,VALUE...]` gives them;
// no values clears the setting.
struct UniformValues {
    int count = 0;
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    std::string text; // as given, for messages and the state line
};

// Hooks the settings into the workbench's updateSelectedShader, which
// writes the selected program's uniforms after a selection, a reload and a
// save: the settings of that program are written again after it. Makes no
// GL call.
void keepUniformSettings();

// Sets (or with no values clears) a uniform of the selected program;
// returns why it cannot, or empty. A cleared uniform gets back the value it
// had before it was set.
std::string setUniform(const std::string& name, const UniformValues& values);
// The same for effect N, selected or not (the left side of a comparison).
std::string setUniformOf(int effect, const std::string& name, const UniformValues& values);

// The selected program's active uniforms, by name: "NAME TYPE VALUE" each,
// separated by "; ", the settings marked.
std::string describeUniforms();

// One active uniform of the selected program, as a control shows it.
struct UniformState {
    std::string name;
    std::string type; // "float", "vec3", "int", ..., or "type 0x8b5e" for one not known
    int components;   // of one value
    bool integer;
    bool settable;   // by name: a single float, vec2 to vec4 or int
    double value[4]; // its first four components as the program holds them now
    bool set;        // a setting holds it
};
// The selected program's active uniforms, by name; none while it is not built.
std::vector<UniformState> selectedUniforms();

// The selected program's settings as NAME=VALUE[,VALUE...], in the order set.
std::vector<std::string> uniformAssignments();
std::vector<std::string> uniformAssignmentsOf(int effect);

// Whether updateSelectedShader has written the workbench's uniforms into a
// program yet: until then the start-up program draws with the GL's initial
// values.
bool workbenchUniformsWritten();
