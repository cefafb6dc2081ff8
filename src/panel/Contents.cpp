/*
 * Builds the body of an ImGui panel afresh each frame: it reads the workbench's current state,
 * shows it in widgets, and passes a change on at once through the workbench's own verbs. The
 * sections run top to bottom, so an effect picked in the first is already the selected one for
 * those below it in the same frame. Two maps outlive the frame: the refusals, kept by field label
 * until a later entry is taken, and the uniforms already shown, kept by effect with their slider
 * ranges. The calls belong inside an ImGui frame with a window open, since the widgets go into the
 * current window. Effects and sets count from 1 in the verbs and from 0 in the tables, hence the
 * offsets of one.
 */
#include "panel/Contents.h"

#include "effects/Effects.h"
#include "live/ResourceCheck.h"
#include "materials/Material.h"
#include "options/Commands.h"
#include "options/StateLine.h"
#include "text/NumberText.h"
#include "text/Readers.h"
#include "workbench/Uniforms.h"
#include "workbench/Verbs.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace {

const float plotHeight = 60.0f; // pixels
// Of the width a line of a number setting has: its slider, its typed field;
// the label takes the rest.
const float sliderShare = 0.5f;
const float fieldShare = 0.25f;
const ImVec4 errorColour(1.0f, 0.45f, 0.45f, 1.0f);
const ImVec4 warningColour(1.0f, 0.85f, 0.35f, 1.0f);
const ImVec4 noteColour(0.65f, 0.65f, 0.65f, 1.0f);
// All in lower case, because looksLikeColour lowers a uniform's name before it searches for them;
// a new word must be too.
const char* const colourWords[] = {"colour",  "color",   "tint",     "albedo",
                                   "diffuse", "ambient", "specular", "emission"};

// Why the text last typed into a field was refused, by the field's label.
std::map<std::string, std::string> refusals;

// A field to type a value into, showing the value as it stands; on Enter
// the text goes to take, which returns why it refuses it, or empty.
void typedField(const std::string& label, const std::string& current,
                const std::function<std::string(const std::string&)>& take) {
    // Filled again from the current value every frame; while the field is being edited, ImGui
    // keeps the typed text itself. At most 127 characters fit.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s", current.c_str());
    const ImGuiInputTextFlags flags =
        ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll;
    // With EnterReturnsTrue this is true on Enter alone, so a half-typed value is not read.
    if (ImGui::InputText(label.c_str(), buffer, sizeof buffer, flags)) {
        std::string why = take(buffer);
        if (why.empty())
            refusals.erase(label);
        else
            refusals[label] = why;
    }
    // Looked up every frame, not just after Enter, so the reason stays under the field until a
    // text is taken. The key is the bare label without ImGui's ID stack, so two fields with the
    // same label would share one reason.
    auto refused = refusals.find(label);
    if (refused == refusals.end())
        return;
    ImGui::PushStyleColor(ImGuiCol_Text, errorColour);
    ImGui::TextWrapped("%s", refused->second.c_str());
    ImGui::PopStyleColor();
}

void note(const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, noteColour);
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::PopStyleColor();
}

// A setting of the view as a slider within its limits and a field that
// reads what is typed as the console reads the command of the same word,
// with the console's words for what it refuses.
void numberSetting(const char* word, float value, float lowest, float highest,
                   const std::function<void(float)>& set) {
    // The slider's label is the same for every setting; the word on the ID stack tells them apart.
    ImGui::PushID(word);
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::SetNextItemWidth(sliderShare * width);
    // The slider writes into the parameter's own copy, so the typed field after it already shows
    // the dragged value. AlwaysClamp holds a value typed into the slider itself to the limits as
    // well.
    if (ImGui::SliderFloat("##slider", &value, lowest, highest, "%.3g",
                           ImGuiSliderFlags_AlwaysClamp))
        set(value);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(fieldShare * width);
    typedField(std::string(word) + "##typed", numberText(value), [&](const std::string& text) {
        float typed = 0.0f;
        // A number outside the limits is refused with a reason here, where the slider would clamp
        // it.
        std::string why = readNumber(text, lowest, highest, typed);
        if (!why.empty())
            return std::string(word) + ": " + why;
        set(typed);
        return std::string();
    });
    ImGui::PopID();
}

void effectChoice(const char* label, int current, const std::function<void(int)>& choose) {
    // The list is built while the combo is open, and EndCombo may be called only when BeginCombo
    // returned true.
    if (!ImGui::BeginCombo(label, effectLabel(current).c_str()))
        return;
    for (int effect = 1; effect <= effectCount(); effect++)
        if (ImGui::Selectable(effectLabel(effect).c_str(), effect == current))
            choose(effect);
    ImGui::EndCombo();
}

// A shipped set by its height map's file, a material by its name.
std::string setLabel(int set) {
    // The sets from numberOfSets on have no row in textureFiles, so this test must come before the
    // lookup.
    if (set >= numberOfSets)
        return setName(set);
    return setName(set) + " " + std::filesystem::path(textureFiles[set][0]).filename().string();
}

void setChoice() {
    if (!ImGui::BeginCombo("set", setLabel(selectedSet() - 1).c_str()))
        return;
    for (int set = 0; set < setCount(); set++) {
        // A set that cannot be shown stays in the list, greyed out, so the numbering has no gaps.
        const ImGuiSelectableFlags flags = setShowable(set) ? 0 : ImGuiSelectableFlags_Disabled;
        if (ImGui::Selectable(setLabel(set).c_str(), set + 1 == selectedSet(), flags))
            selectSet(set + 1);
    }
    ImGui::EndCombo();
}

void methodChoice() {
    if (!ImGui::BeginCombo("rain", drawMethodNames[drawMethod() - 1]))
        return;
    for (int method = 1; method <= drawMethods; method++)
        if (ImGui::Selectable(drawMethodNames[method - 1], method == drawMethod()))
            setDrawMethod(method);
    ImGui::EndCombo();
}

void viewSection() {
    effectChoice("effect", selectedEffect(), selectEffect);
    setChoice();
    methodChoice();
    float position[3];
    // DragFloat3 changes its array in place, so it works on a copy and the light moves only
    // through placeLight.
    std::copy(lightPosition(), lightPosition() + 3, position);
    if (ImGui::DragFloat3("light", position, 0.05f))
        placeLight(position);
    bool orbit = orbiting(), rain = animating();
    if (ImGui::Checkbox("orbit", &orbit))
        setOrbit(orbit);
    ImGui::SameLine();
    if (ImGui::Checkbox("rain falls", &rain))
        setAnimation(rain);
    numberSetting("fov", fieldOfView(), narrowestFieldOfView, widestFieldOfView, setFieldOfView);
    numberSetting("depth", depth(), 0.0f, deepestRelief, setDepth);
    // Unlike depth, bias may be negative: its range reaches equally far to both sides of zero.
    numberSetting("bias", bias(), -deepestRelief, deepestRelief, setBias);
}

void comparisonSection() {
    bool on = comparing();
    if (ImGui::Checkbox("side by side", &on)) {
        // The box was clear before the click, so no comparison was running and the toggle starts
        // one.
        if (on)
            toggleComparison();
        else
            endComparison();
    }
    // Asked again rather than read from the box, because the click above may just have started or
    // ended the comparison.
    if (!comparing())
        return;
    bool reference = comparingReference();
    if (ImGui::Checkbox("the reference on the right", &reference)) {
        // Taken before the comparison is replaced and set again afterwards, so that the switch
        // leaves the divider in place.
        double share = dividerShare();
        if (reference) {
            compareWithReference(selectedEffect());
        } else {
            // Back to the effect before the selected one, as key c compares.
            endComparison();
            // The comparison has just been ended, so this toggle starts a new one rather than
            // stopping it.
            toggleComparison();
        }
        setDivider(share);
    }
    if (comparingReference()) {
        // The selected effect beside its reference: one choice for both.
        effectChoice("effect", selectedEffect(), selectEffect);
    } else {
        // A new left side keeps the divider where it is.
        effectChoice("left", leftEffect(), [](int effect) {
            double share = dividerShare();
            compareEffects(effect, selectedEffect());
            setDivider(share);
        });
        effectChoice("right", selectedEffect(), selectEffect);
    }
    numberSetting("divider", (float)dividerShare(), 0.0f, 1.0f,
                  [](float share) { setDivider(share); });
}

// A uniform a control was shown for, with its slider's range.
struct KnownUniform {
    // The key within an effect's list; remember keeps one entry for each name.
    std::string name;
    std::string type;
    // Until this is true, lowest and highest hold no fitted range; holdInRange sets all three
    // together.
    bool ranged = false;
    float lowest = 0.0f, highest = 0.0f;
};
// By effect, so that a rebuild that drops one can say so.
std::map<int, std::vector<KnownUniform>> knownUniforms;

// Finds the effect's entry for this uniform or adds one. A rebuild may change the type, so that is
// refreshed while the range is kept. The reference points into a vector: the next new uniform of
// the same effect or a dismissal can invalidate it, so use it only for the control at hand.
KnownUniform& remember(int effect, const UniformState& uniform) {
    std::vector<KnownUniform>& known = knownUniforms[effect];
    for (KnownUniform& one : known)
        if (one.name == uniform.name) {
            one.type = uniform.type;
            return one;
        }
    known.push_back(KnownUniform{uniform.name, uniform.type});
    return known.back();
}

std::string valuesText(const float* values, int count, bool integer) {
    std::string text;
    for (int i = 0; i < count; i++)
        text +=
            (i ? "," : "") + (integer ? std::to_string((long)values[i]) : numberText(values[i]));
    return text;
}

// Packs a control's values with the text that spells them, so the numbers and the text always
// agree. The count must not exceed what UniformValues holds; the callers pass at most four
// components.
UniformValues valuesOf(const float* values, int count, bool integer) {
    UniformValues set;
    set.count = count;
    std::copy(values, values + count, set.values);
    set.text = valuesText(values, count, integer);
    return set;
}

// The range widens to hold a value typed beyond it, and never narrows while
// the control lives, so that a drag does not move its own ends.
void holdInRange(KnownUniform& known, const float* values, int count) {
    for (int i = 0; i < count; i++) {
        // One range serves all components, so each is tested in turn. Starting with 3 gives 0 to
        // 10; a later -0.5 has the fitting range -1 to 1, and the union becomes -1 to 10.
        if (known.ranged && values[i] >= known.lowest && values[i] <= known.highest)
            continue;
        float lowest = 0.0f, highest = 0.0f;
        fittingRange(values[i], lowest, highest);
        known.lowest = known.ranged ? std::min(known.lowest, lowest) : lowest;
        known.highest = known.ranged ? std::max(known.highest, highest) : highest;
        known.ranged = true;
    }
}

// Why the last change of a uniform by its slider, colour or stepper was
// refused, until one is taken.
void report(const std::string& error) {
    // One slot serves the sliders, colours, steppers and clear buttons of all uniforms. Its key
    // has no ## in it, so it cannot meet the label of a typed field.
    if (error.empty())
        refusals.erase("uniform");
    else
        refusals["uniform"] = "uniform: " + error;
}

void floatControls(const UniformState& uniform, KnownUniform& known) {
    float values[4];
    std::copy(uniform.value, uniform.value + 4, values);
    const int n = uniform.components;
    // Must come before the slider, which takes its ends from known.
    holdInRange(known, values, n);
    // A float's field beside its slider; a vector's below its sliders.
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::SetNextItemWidth((n == 1 ? sliderShare : sliderShare + fieldShare) * width);
    // No clamping here: a value typed into the slider may lie beyond its ends, and holdInRange
    // widens them on a later frame.
    if (ImGui::SliderScalarN("##slider", ImGuiDataType_Float, values, n, &known.lowest,
                             &known.highest, "%.3g"))
        report(setUniform(uniform.name, valuesOf(values, n, false)));
    // Judged by the values the program holds, not the ones being dragged. A uniform that counts as
    // a colour by its values alone loses its swatch once one leaves 0 to 1.
    if (n >= 3 && looksLikeColour(uniform.name, n, uniform.value)) {
        ImGui::SameLine();
        // Only the swatch is drawn, as the sliders already show the numbers; HDR lets components
        // go above 1.
        const ImGuiColorEditFlags flags =
            ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_Float | ImGuiColorEditFlags_HDR;
        bool changed = n == 3 ? ImGui::ColorEdit3("##colour", values, flags)
                              : ImGui::ColorEdit4("##colour", values, flags);
        if (changed)
            report(setUniform(uniform.name, valuesOf(values, n, false)));
    }
    if (n == 1)
        ImGui::SameLine();
    ImGui::SetNextItemWidth((n == 1 ? fieldShare : sliderShare + fieldShare) * width);
    typedField("##" + uniform.name, valuesText(values, n, false), [&](const std::string& text) {
        std::string name;
        UniformValues typed;
        // The name is put in front so that the text goes through the same reader as --uniform:
        // 1,0.5,0 typed for a uniform named tint is read as tint=1,0.5,0. The name read back is
        // not needed.
        std::string why = readUniformAssignment(uniform.name + "=" + text, name, typed);
        if (why.empty())
            why = setUniform(uniform.name, typed);
        return why.empty() ? why : "uniform: " + why;
    });
}

// Handles a single integer: it reads the first component and sends a count of one.
void intControl(const UniformState& uniform) {
    int value = (int)uniform.value[0];
    ImGui::SetNextItemWidth((sliderShare + fieldShare) * ImGui::GetContentRegionAvail().x);
    if (ImGui::InputInt("##stepper", &value)) {
        UniformValues set;
        set.count = 1;
        set.values[0] = value;
        set.text = std::to_string(value);
        report(setUniform(uniform.name, set));
    }
}

void uniformControl(int effect, const UniformState& uniform) {
    ImGui::PushID(uniform.name.c_str());
    // Remembered before the test for settable, so that a uniform which is merely displayed is also
    // noted when a rebuild drops it.
    KnownUniform& known = remember(effect, uniform);
    std::string heading = uniform.name + "  " + uniform.type + (uniform.set ? "  (set)" : "");
    if (!uniform.settable) {
        float values[4];
        std::copy(uniform.value, uniform.value + 4, values);
        // The copy holds four values, so a uniform with more components shows its first four.
        int shown = std::min(uniform.components, 4);
        ImGui::TextDisabled("%s  %s", heading.c_str(),
                            valuesText(values, shown, uniform.integer).c_str());
        ImGui::PopID();
        return;
    }
    ImGui::TextUnformatted(heading.c_str());
    if (uniform.set) {
        ImGui::SameLine();
        // Values left as constructed take the setting off. The uniform here is a snapshot, so the
        // controls below still show the old value for the rest of this frame.
        if (ImGui::SmallButton("clear"))
            report(setUniform(uniform.name, UniformValues()));
    }
    if (uniform.integer)
        intControl(uniform);
    else
        floatControls(uniform, known);
    ImGui::PopID();
}

// The uniforms shown before that the program no longer has, each with a
// note until it comes back or is dismissed.
void goneUniforms(int effect, const std::vector<UniformState>& uniforms) {
    std::vector<KnownUniform>& known = knownUniforms[effect];
    // The index moves on only when nothing is erased, because an erasure brings the next entry to
    // the same place. A uniform that comes back finds its old range; one that was dismissed starts
    // with a new one.
    for (size_t i = 0; i < known.size();) {
        bool present = std::any_of(uniforms.begin(), uniforms.end(),
                                   [&](const UniformState& u) { return u.name == known[i].name; });
        if (present) {
            i++;
            continue;
        }
        ImGui::PushID(known[i].name.c_str());
        note(known[i].name + "  " + known[i].type + ": not in the program since its last build");
        bool dismissed = ImGui::SmallButton("dismiss");
        ImGui::PopID();
        if (dismissed)
            known.erase(known.begin() + (long)i);
        else
            i++;
    }
}

void uniformsSection() {
    const int effect = selectedEffect();
    // Leaving here also skips goneUniforms, which would otherwise report the uniforms of a broken
    // program as dropped.
    if (!programBuilt(effect - 1)) {
        note("its last build failed: its uniforms come back when it builds");
        return;
    }
    std::vector<UniformState> uniforms = selectedUniforms();
    if (uniforms.empty())
        ImGui::TextDisabled("none");
    for (const UniformState& uniform : uniforms)
        uniformControl(effect, uniform);
    // After the controls, since a dismissal erases from the list that their references point into.
    goneUniforms(effect, uniforms);
    auto refused = refusals.find("uniform");
    if (refused != refusals.end()) {
        ImGui::PushStyleColor(ImGuiCol_Text, errorColour);
        ImGui::TextWrapped("%s", refused->second.c_str());
        ImGui::PopStyleColor();
    }
}

void diagnosticsSection() {
    Diagnostics found = locatedDiagnostics(selectedEffect() - 1);
    if (found.lines.empty()) {
        ImGui::TextDisabled("none");
        return;
    }
    ImGui::Text("%d %s, %d %s", found.errors, found.errors == 1 ? "error" : "errors",
                found.warnings, found.warnings == 1 ? "warning" : "warnings");
    size_t start = 0;
    while (start < found.lines.size()) {
        // The last line may lack a line break: end is then npos, the substring runs to the end of
        // the text and start moves to its size, which ends the loop. A break at the very end adds
        // no empty line.
        size_t end = found.lines.find('\n', start);
        std::string line = found.lines.substr(start, end - start);
        start = end == std::string::npos ? found.lines.size() : end + 1;
        // Warnings are tested first, so a warning whose message happens to contain "error: " keeps
        // the warning colour. A line that is neither keeps the normal text colour.
        bool warning = line.find(": warning: ") != std::string::npos;
        bool error = !warning && line.find("error: ") != std::string::npos;
        ImGui::PushStyleColor(ImGuiCol_Text, error     ? errorColour
                                             : warning ? warningColour
                                                       : ImGui::GetStyleColorVec4(ImGuiCol_Text));
        ImGui::TextWrapped("%s", line.c_str());
        ImGui::PopStyleColor();
    }
}

void frameTimesSection(const FrameTimes* times) {
    // A null pointer means the run is not timed; an empty record means no frame has been measured
    // yet. Both leave before the median is asked for.
    if (!times) {
        ImGui::TextDisabled("none: a scripted run is not timed");
        return;
    }
    if (times->empty()) {
        ImGui::TextDisabled("none yet");
        return;
    }
    std::vector<float> inOrder = times->inOrder();
    char summary[96];
    std::snprintf(summary, sizeof summary, "median %.1f, 95th percentile %.1f ms", times->median(),
                  times->percentile95());
    // The bottom is fixed at 0 so that heights compare as true times; FLT_MAX leaves the top for
    // ImGui to fit to the data.
    ImGui::PlotLines("##times", inOrder.data(), (int)inOrder.size(), 0, nullptr, 0.0f, FLT_MAX,
                     ImVec2(ImGui::GetContentRegionAvail().x, plotHeight));
    ImGui::TextWrapped("%s", summary);
    ImGui::TextDisabled("milliseconds, the last %d frames", (int)inOrder.size());
}

} // namespace

void buildPanelContents(const FrameTimes* times, bool& onLeft) {
    if (ImGui::Button("state line"))
        printStateLine();
    ImGui::SameLine();
    if (ImGui::Button("reload"))
        reload();
    ImGui::SameLine();
    // The caller owns onLeft and places the window; the button just flips it, and its label names
    // the other side.
    if (ImGui::Button(onLeft ? "to the right" : "to the left"))
        onLeft = !onLeft;
    const ImGuiTreeNodeFlags open = ImGuiTreeNodeFlags_DefaultOpen;
    if (ImGui::CollapsingHeader("view", open))
        viewSection();
    if (ImGui::CollapsingHeader("comparison", open))
        comparisonSection();
    std::string program = "uniforms of " + effectLabel(selectedEffect());
    // ImGui takes the header's identity from the part after ###, so it stays open or closed when
    // another effect changes the visible title.
    if (ImGui::CollapsingHeader((program + "###uniforms").c_str(), open))
        uniformsSection();
    if (ImGui::CollapsingHeader("errors and warnings", open))
        diagnosticsSection();
    if (ImGui::CollapsingHeader("frame times", open))
        frameTimesSection(times);
}

// Picks the first of 1, 2, 5 or 10 times a power of ten that is at least twice the value's size,
// so the value starts no further than halfway to the end. For 1.2 the target is 2.4, the decade is
// 1 and the range 0 to 5; for -0.2 the target is 0.4, the decade 0.1 and the range -0.5 to 0.5.
void fittingRange(double value, float& lowest, float& highest) {
    double size = std::fabs(value);
    // Zero has no logarithm, and infinity or NaN has no decade, so these get -1 to 1.
    if (size == 0.0 || !std::isfinite(size)) {
        lowest = -1.0f;
        highest = 1.0f;
        return;
    }
    double decade = std::pow(10.0, std::floor(std::log10(2.0 * size)));
    double span = decade;
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * decade >= 2.0 * size) {
            span = step * decade;
            break;
        }
    highest = (float)span;
    // A negative value gets a range symmetric about zero, so the slider can also reach positive
    // values.
    lowest = value < 0.0 ? -highest : 0.0f;
}

// A vector of three or four counts as a colour if its name contains one of the words in any case,
// whatever its values, or else if all its values lie from 0 to 1. So an offset of 0.2, 0.5, 1
// passes by its values, while one with -0.1 in it does not.
bool looksLikeColour(const std::string& name, int components, const double* values) {
    if (components != 3 && components != 4)
        return false;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return (char)std::tolower(c); });
    for (const char* word : colourWords)
        if (lower.find(word) != std::string::npos)
            return true;
    return std::all_of(values, values + components, [](double v) { return v >= 0.0 && v <= 1.0; });
}
