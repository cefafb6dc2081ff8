/*
 * Uniforms of a program are listed, set and cleared by name. The GL is asked each time for the
 * active uniforms; what the user set is kept apart in settings[k], with the value to give back.
 * setUniformOf checks a value with misfit, stores it and writes it. keepUniformSettings hooks
 * writeSettings into updateShader, so that stored settings are written again after the workbench's
 * own uniforms, also when a rebuild has reset them. It must be called before the first update that
 * should keep them.
 */
#include "workbench/Uniforms.h"

#include "platform/GLSupport.h"
#include "shaderdev.h"
#include "text/NumberText.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

// integer chooses whether values are read as GLint or GLfloat; components is how many of them the
// GL returns and valueText prints.
struct UniformType {
    GLenum type;
    const char* name;
    int components;
    bool integer;
    bool settable; // by name: float, vec2 to vec4 and int
};

// A type absent from here is listed by its number and cannot be set. An entry with more than
// mostComponents components needs that constant raised as well, since readValue's buffers have its
// size.
const UniformType uniformTypes[] = {
    {GL_FLOAT, "float", 1, false, true},
    {GL_FLOAT_VEC2, "vec2", 2, false, true},
    {GL_FLOAT_VEC3, "vec3", 3, false, true},
    {GL_FLOAT_VEC4, "vec4", 4, false, true},
    {GL_INT, "int", 1, true, true},
    {GL_INT_VEC2, "ivec2", 2, true, false},
    {GL_INT_VEC3, "ivec3", 3, true, false},
    {GL_INT_VEC4, "ivec4", 4, true, false},
    {GL_BOOL, "bool", 1, true, false},
    {GL_BOOL_VEC2, "bvec2", 2, true, false},
    {GL_BOOL_VEC3, "bvec3", 3, true, false},
    {GL_BOOL_VEC4, "bvec4", 4, true, false},
    {GL_FLOAT_MAT2, "mat2", 4, false, false},
    {GL_FLOAT_MAT3, "mat3", 9, false, false},
    {GL_FLOAT_MAT4, "mat4", 16, false, false},
    {GL_SAMPLER_1D, "sampler1D", 1, true, false},
    {GL_SAMPLER_2D, "sampler2D", 1, true, false},
    {GL_SAMPLER_3D, "sampler3D", 1, true, false},
    {GL_SAMPLER_CUBE, "samplerCube", 1, true, false},
    {GL_SAMPLER_1D_SHADOW, "sampler1DShadow", 1, true, false},
    {GL_SAMPLER_2D_SHADOW, "sampler2DShadow", 1, true, false},
};
const int mostComponents = 16; // of a mat4
// The closing null counts, so at most 255 characters of a name arrive.
const int longestName = 256;   // characters the GL is asked for

const UniformType* typeOf(GLenum type) {
    for (const UniformType& known : uniformTypes)
        if (known.type == type)
            return &known;
    return nullptr;
}

struct ActiveUniform {
    std::string name;
    GLint size;              // above 1 for an array
    const UniformType* type; // null for a type not in the table
    GLenum glType;
    GLint location;
};

// What the program's own code declares and uses; the GL's built-in uniforms
// (gl_ModelViewMatrix, ...) are not the program's to set.
std::vector<ActiveUniform> activeUniforms(GLuint program) {
    std::vector<ActiveUniform> found;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; i++) {
        char name[longestName];
        GLsizei length = 0;
        ActiveUniform uniform;
        glGetActiveUniform(program, (GLuint)i, sizeof name, &length, &uniform.size, &uniform.glType,
                           name);
        uniform.name.assign(name, (size_t)length);
        if (uniform.name.compare(0, 3, "gl_") == 0)
            continue;
        uniform.type = typeOf(uniform.glType);
        uniform.location = glGetUniformLocation(program, name);
        // The GL gives -1 for an active uniform without a location, such as a member of a uniform
        // block; glUniform calls cannot reach it.
        if (uniform.location >= 0)
            found.push_back(uniform);
    }
    // The GL's own order may differ between drivers; sorting keeps the lists steady.
    std::sort(found.begin(), found.end(),
              [](const ActiveUniform& a, const ActiveUniform& b) { return a.name < b.name; });
    return found;
}

bool findActive(GLuint program, const std::string& name, ActiveUniform& uniform) {
    for (const ActiveUniform& active : activeUniforms(program))
        if (active.name == name) {
            uniform = active;
            return true;
        }
    return false;
}

// uniform.type must not be null: callers test it first, or match glType with the known type of a
// setting. Unused places of value become 0, and a double holds any GLint or GLfloat exactly. For
// an array the location is that of the first element, so that one is read.
void readValue(GLuint program, const ActiveUniform& uniform, double value[mostComponents]) {
    if (uniform.type->integer) {
        GLint read[mostComponents] = {0};
        glGetUniformiv(program, uniform.location, read);
        std::copy(read, read + mostComponents, value);
    } else {
        GLfloat read[mostComponents] = {0.0f};
        glGetUniformfv(program, uniform.location, read);
        std::copy(read, read + mostComponents, value);
    }
}

// As the workbench writes its uniforms: the program is left unbound.
void writeValue(GLuint program, const ActiveUniform& uniform, const double value[4]) {
    glUseProgram(program);
    if (uniform.type->integer) {
        glUniform1i(uniform.location, (GLint)value[0]);
    } else {
        // All four are copied whatever the type; the call picked below takes only as many as the
        // uniform has components.
        GLfloat v[4];
        std::copy(value, value + 4, v);
        switch (uniform.type->components) {
        case 1:
            glUniform1fv(uniform.location, 1, v);
            break;
        case 2:
            glUniform2fv(uniform.location, 1, v);
            break;
        case 3:
            glUniform3fv(uniform.location, 1, v);
            break;
        case 4:
            glUniform4fv(uniform.location, 1, v);
            break;
        }
    }
    glUseProgram(0);
}

std::string valueText(const UniformType& type, const double* value) {
    std::string text;
    for (int i = 0; i < type.components; i++) {
        if (i > 0)
            text += ",";
        // Integers print without a point, floats in their shortest form: a vec3 of 0.5, 0 and 1
        // gives 0.5,0,1.
        text += type.integer ? std::to_string((long)value[i]) : numberText((float)value[i]);
    }
    return text;
}

std::string unknownTypeName(GLenum type) {
    char text[32];
    std::snprintf(text, sizeof text, "type 0x%04x", (unsigned)type);
    return text;
}

std::string quoted(const std::string& name) {
    return "'" + name + "'";
}

// "a float", "an int".
std::string withArticle(const char* name) {
    return std::string(std::string("aeiou").find(name[0]) == std::string::npos ? "a " : "an ") +
           name;
}

// Why the values do not fit the uniform, or empty.
std::string misfit(const ActiveUniform& uniform, const UniformValues& values) {
    const std::string name = quoted(uniform.name);
    // The type is tested first because the later checks read through uniform.type.
    if (!uniform.type || !uniform.type->settable)
        return name + " is " + (uniform.type ? withArticle(uniform.type->name) : "of a type") +
               "; float, vec2, vec3, vec4 and int uniforms can be set";
    if (uniform.size != 1)
        return name + " is an array of " + std::to_string(uniform.size) +
               "; only single values can be set";
    const UniformType& type = *uniform.type;
    if (values.count != type.components)
        return name + " is " + withArticle(type.name) + ": it takes " +
               std::to_string(type.components) + (type.components == 1 ? " number" : " numbers") +
               ", not " + std::to_string(values.count);
    if (type.integer) {
        // int is the one settable integer type and has one component, so values[0] is the whole
        // value. 2.5 differs from its floor 2, and 2147483648 is past the range; both are refused
        // before writeValue casts to GLint.
        double v = values.values[0];
        if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0)
            return name + " is an int: '" + values.text + "' is not a whole number";
    }
    return "";
}

std::string programName(int k) {
    return "program " + std::to_string(k + 1);
}

// type is kept so that a rebuilt program declaring the same name differently is not written with
// values meant for the old type. before has four places because vec4 is the largest settable type.
struct Setting {
    std::string name;
    GLenum type;
    UniformValues values;
    double before[4]; // the program's value before the setting, given back when it is cleared
};

std::vector<Setting> settings[numberOfShaders];
bool written = false;

// The pointer holds until settings[k] gains or loses an entry.
Setting* findSetting(int k, const std::string& name) {
    for (Setting& setting : settings[k])
        if (setting.name == name)
            return &setting;
    return nullptr;
}

bool isWorkbenchUniform(const std::string& name) {
    return std::find(std::begin(workbenchUniforms), std::end(workbenchUniforms), name) !=
           std::end(workbenchUniforms);
}

bool holds(const double current[mostComponents], const Setting& setting) {
    // The GL keeps 32-bit floats: 0.1 given as a double reads back as about 0.100000001, so both
    // sides are compared as floats.
    for (int i = 0; i < setting.values.count; i++)
        if ((float)current[i] != (float)setting.values.values[i])
            return false;
    return true;
}

// After updateShader: program k's settings are written again. What the
// program holds before that (a fresh build's initial value, the workbench's
// own, a value set since) is what clearing gives back.
void writeSettings(int k) {
    // Set ahead of the early return, so it records that the hook ran even when there was nothing
    // to write.
    written = true;
    GLuint program = shaders[k].getHandle();
    if (settings[k].empty() || program == 0 || !hasShaderPrograms())
        return;
    for (Setting& setting : settings[k]) {
        ActiveUniform uniform;
        if (!findActive(program, setting.name, uniform) || uniform.glType != setting.type ||
            uniform.size != 1) {
            std::fprintf(stderr, "uniform: %s has no %s %s now; it is set again when it has\n",
                         programName(k).c_str(), typeOf(setting.type)->name,
                         quoted(setting.name).c_str());
            continue;
        }
        // What the program holds now is what clearing gives back, unless it
        // is the setting's own value from before: the workbench's uniforms
        // were written just now, whatever their value.
        double current[mostComponents];
        readValue(program, uniform, current);
        // Take a uniform that starts at 0.2 and is set to 0.5: the next update reads 0.5, the
        // setting's own value, and before stays 0.2. With heightScale set to 0.1, choosing texture
        // set 1, whose height scale is loaded as 0.1 too, must still store 0.1, or clearing would
        // bring back the 0.04 of set 0.
        if (!holds(current, setting) || isWorkbenchUniform(setting.name))
            std::copy(current, current + 4, setting.before);
        writeValue(program, uniform, setting.values.values);
    }
}

// A setting is cleared whatever the program is now; its value goes back
// where the program still has the uniform.
std::string clearUniform(int k, const std::string& name) {
    Setting* setting = findSetting(k, name);
    if (!setting)
        return quoted(name) + " of " + programName(k) + " is not set";
    GLuint program = shaders[k].getHandle();
    ActiveUniform uniform;
    // hasShaderPrograms comes first, so that a GL without programs is not asked for their
    // uniforms.
    if (hasShaderPrograms() && program != 0 && findActive(program, name, uniform) &&
        uniform.glType == setting->type)
        writeValue(program, uniform, setting->before);
    // The distance from data() is the index. After erase the pointer is no longer valid, so the
    // old value is written back before.
    settings[k].erase(settings[k].begin() + (setting - settings[k].data()));
    return "";
}

} // namespace

void keepUniformSettings() {
    shaderUpdated = writeSettings;
}

std::string setUniform(const std::string& name, const UniformValues& values) {
    return setUniformOf(selectedShader + 1, name, values);
}

std::string setUniformOf(int effect, const std::string& name, const UniformValues& values) {
    const int k = effect - 1;
    // No values means clear. This comes before the checks for a built program, so a setting can be
    // dropped while its program is not built.
    if (values.count == 0)
        return clearUniform(k, name);
    if (!hasShaderPrograms())
        return "this GL runs no GLSL programs";
    GLuint program = shaders[k].getHandle();
    if (program == 0)
        return programName(k) + " is not built: it has no uniforms";
    ActiveUniform uniform;
    if (!findActive(program, name, uniform))
        return programName(k) + " has no active uniform " + quoted(name) +
               " ('uniforms' lists them)";
    // Checked before anything is stored: a refused value leaves an earlier setting as it was.
    std::string why = misfit(uniform, values);
    if (!why.empty())
        return why;

    Setting* setting = findSetting(k, name);
    // before is read here only when the setting is new. A uniform at 0.3 set to 0.5 and then to
    // 0.8 goes back to 0.3 when cleared, not to 0.5.
    if (!setting) {
        settings[k].push_back(Setting{name, uniform.glType, values, {0.0, 0.0, 0.0, 0.0}});
        setting = &settings[k].back();
        double current[mostComponents];
        readValue(program, uniform, current);
        std::copy(current, current + 4, setting->before);
    }
    setting->values = values;
    setting->type = uniform.glType;
    writeValue(program, uniform, values.values);
    return "";
}

std::vector<UniformState> selectedUniforms() {
    std::vector<UniformState> states;
    const int k = selectedShader;
    GLuint program = shaders[k].getHandle();
    if (!hasShaderPrograms() || program == 0)
        return states;
    for (const ActiveUniform& uniform : activeUniforms(program)) {
        UniformState state{uniform.name,
                           "",
                           1,
                           false,
                           false,
                           {0.0, 0.0, 0.0, 0.0},
                           findSetting(k, uniform.name) != nullptr};
        if (!uniform.type) {
            state.type = unknownTypeName(uniform.glType);
            states.push_back(state);
            continue;
        }
        state.type = uniform.type->name;
        state.components = uniform.type->components;
        state.integer = uniform.type->integer;
        state.settable = uniform.type->settable && uniform.size == 1;
        double value[mostComponents];
        readValue(program, uniform, value);
        // Four values are kept: a mat4 gives its first four although components says 16.
        std::copy(value, value + 4, state.value);
        states.push_back(state);
    }
    return states;
}

std::string describeUniforms() {
    const int k = selectedShader;
    GLuint program = shaders[k].getHandle();
    if (!hasShaderPrograms() || program == 0)
        return "uniforms: none (" + programName(k) + " is not built)";
    std::string line;
    for (const ActiveUniform& uniform : activeUniforms(program)) {
        line += line.empty() ? "uniforms: " : "; ";
        line += uniform.name + " ";
        if (!uniform.type) {
            // Without a table entry the number of values is unknown, so none is read.
            line += unknownTypeName(uniform.glType);
            continue;
        }
        line += uniform.type->name;
        if (uniform.size != 1)
            line += "[" + std::to_string(uniform.size) + "]";
        double value[mostComponents];
        readValue(program, uniform, value);
        line += " " + valueText(*uniform.type, value);
        if (findSetting(k, uniform.name))
            line += " (set)";
    }
    return line.empty() ? "uniforms: none" : line;
}

std::vector<std::string> uniformAssignments() {
    return uniformAssignmentsOf(selectedShader + 1);
}

std::vector<std::string> uniformAssignmentsOf(int effect) {
    std::vector<std::string> assignments;
    // Taken from the stored settings without asking the GL, so they are there for a program that
    // is not built too. typeOf finds an entry because misfit lets only settable types be stored.
    for (const Setting& setting : settings[effect - 1])
        assignments.push_back(setting.name + "=" +
                              valueText(*typeOf(setting.type), setting.values.values));
    return assignments;
}

bool workbenchUniformsWritten() {
    return written;
}
