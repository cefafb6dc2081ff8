#include "accuracy/Accuracy.h"

#include "accuracy/ErrorSheet.h"
#include "accuracy/Measure.h"
#include "effects/Effects.h"
#include "materials/Material.h"
#include "platform/FileReplacement.h"
#include "platform/GLSupport.h"
#include "shaderdev.h"
#include "text/JsonText.h"
#include "workbench/Verbs.h"

#include <GL/glew.h>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int references = 2; // Relief::lit, Relief::shadowed
const Relief reliefs[references] = {Relief::lit, Relief::shadowed};

struct EffectResult {
    int effect;
    Relief relief;
    ColourError views[fixedViewCount];
    double meanOfViews;
};

struct SetResult {
    int set; // 1 up
    std::string name;
    std::string sheet; // its file name, beside the JSON
    bool drawn[references] = {};
    double referenceMs[references][fixedViewCount] = {};
    std::vector<EffectResult> effects;
};

// A set's name: its number, and its height map or its material.
std::string setTitle(int set) {
    return set <= numberOfSets ? std::to_string(set) + " (" + textureFiles[set - 1][0] + ")"
                               : setName(set - 1);
}

std::string psnrText(const ColourError& e) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", e.psnr);
    return e.equal ? "inf" : text;
}

// Tables and JSON print the same figures with the same digits.
std::string figures(const ColourError& e) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f / %d / %s", e.mean, e.p99, psnrText(e).c_str());
    return text;
}

bool anyUses(Relief relief) {
    for (int effect = firstImitation; effect <= effectCount(); effect++)
        if (referenceOf(effect) == relief)
            return true;
    return false;
}

HeatCell heatCell(int effect, Relief relief, int v, const Measurement& m) {
    char text[96];
    std::snprintf(text, sizeof text, "mean %.2f, p99 %d, PSNR %s", m.error.mean, m.error.p99,
                  psnrText(m.error).c_str());
    std::string view = std::string(fixedViews[v].name) + ", " + reliefName(relief) + " reference";
    return {m.errors, m.covered, {effectLabel(effect), view, text}};
}

// Every effect in fixed view v of the selected set: each against its
// reference, the references drawn once.
bool measureView(int v, SetResult& result, std::vector<HeatCell>& cells, int& width, int& height) {
    showFixedView(v);
    SurfacePicture reference[references];
    for (int k = 0; k < references; k++) {
        if (!anyUses(reliefs[k]))
            continue;
        if (!referencePicture(reliefs[k], reference[k]))
            return false;
        result.drawn[k] = true;
        result.referenceMs[k][v] = reference[k].ms;
        width = reference[k].width;
        height = reference[k].height;
    }
    for (size_t i = 0; i < result.effects.size(); i++) {
        EffectResult& e = result.effects[i];
        SurfacePicture picture;
        if (!effectPicture(e.effect, picture))
            return false;
        Measurement m = measureAgainst(picture, reference[(int)e.relief]);
        e.views[v] = m.error;
        cells[i * fixedViewCount + v] = heatCell(e.effect, e.relief, v, m);
    }
    return true;
}

bool measureSet(int set, const std::string& sheetBase, SetResult& result) {
    result.set = set;
    result.name = setTitle(set);
    result.sheet = sheetBase + "-set" + std::to_string(set) + ".png";
    for (int effect = firstImitation; effect <= effectCount(); effect++)
        result.effects.push_back({effect, referenceOf(effect), {}, 0.0});
    std::vector<HeatCell> cells(result.effects.size() * fixedViewCount);
    int width = 0, height = 0;
    for (int v = 0; v < fixedViewCount; v++)
        if (!measureView(v, result, cells, width, height))
            return false;
    for (EffectResult& e : result.effects) {
        e.meanOfViews = 0.0;
        for (const ColourError& view : e.views)
            e.meanOfViews += view.mean / fixedViewCount;
    }
    std::string title = "Set " + result.name +
                        ": each effect's error against the reference, in 8-bit levels, a pixel's "
                        "the largest of its channels";
    return writeErrorSheet(result.sheet, title, fixedViewCount, width, height, cells);
}

void printSet(const SetResult& r, int width, int height) {
    std::printf("\nError against the reference: set %s, %d x %d; mean / 99th percentile in 8-bit "
                "levels / PSNR in dB\n\n",
                r.name.c_str(), width, height);
    std::printf("| Effect | Reference |");
    for (const FixedView& view : fixedViews)
        std::printf(" %s |", view.name);
    std::printf(" Mean of the views |\n|---|---|");
    for (int v = 0; v <= fixedViewCount; v++)
        std::printf("---|");
    std::printf("\n");
    for (const EffectResult& e : r.effects) {
        std::printf("| %s | %s |", effectLabel(e.effect).c_str(), reliefName(e.relief));
        for (const ColourError& view : e.views)
            std::printf(" %s |", figures(view).c_str());
        std::printf(" %.2f |\n", e.meanOfViews);
    }
    for (int k = 0; k < references; k++) {
        if (!r.drawn[k])
            continue;
        std::printf("| The reference, ms to draw | %s |", reliefName(reliefs[k]));
        for (int v = 0; v < fixedViewCount; v++)
            std::printf(" %.0f |", r.referenceMs[k][v]);
        std::printf(" |\n");
    }
}

void writeError(FILE* file, const FixedView& view, const ColourError& e) {
    std::fprintf(file,
                 "{\"view\": %s, \"pixels\": %ld, \"mean\": %.2f, \"p99\": %d, \"largest\": %d, "
                 "\"psnr\": ",
                 jsonString(view.name).c_str(), e.pixels, e.mean, e.p99, e.largest);
    if (e.equal)
        std::fprintf(file, "null}");
    else
        std::fprintf(file, "%.1f}", e.psnr);
}

// One line an effect, which scripts/error-chart reads.
void writeEffect(FILE* file, int set, const EffectResult& e) {
    std::fprintf(file,
                 "    {\"effect\": %d, \"name\": %s, \"set\": %d, \"reference\": \"%s\", "
                 "\"mean_of_views\": %.2f, \"views\": [",
                 e.effect, jsonString(effectName(e.effect)).c_str(), set, reliefName(e.relief),
                 e.meanOfViews);
    for (int v = 0; v < fixedViewCount; v++) {
        writeError(file, fixedViews[v], e.views[v]);
        std::fprintf(file, "%s", v + 1 < fixedViewCount ? ", " : "");
    }
    std::fprintf(file, "]}");
}

void writeSet(FILE* file, const SetResult& r) {
    std::fprintf(file, "  {\"set\": %d, \"name\": %s, \"sheet\": %s,\n   \"reference_ms\": {",
                 r.set, jsonString(r.name).c_str(),
                 jsonString(fs::path(r.sheet).filename()).c_str());
    bool first = true;
    for (int k = 0; k < references; k++) {
        if (!r.drawn[k])
            continue;
        std::fprintf(file, "%s\"%s\": [", first ? "" : ", ", reliefName(reliefs[k]));
        for (int v = 0; v < fixedViewCount; v++)
            std::fprintf(file, "%.0f%s", r.referenceMs[k][v], v + 1 < fixedViewCount ? ", " : "");
        std::fprintf(file, "]");
        first = false;
    }
    std::fprintf(file, "},\n   \"effects\": [\n");
    for (size_t i = 0; i < r.effects.size(); i++) {
        writeEffect(file, r.set, r.effects[i]);
        std::fprintf(file, "%s\n", i + 1 < r.effects.size() ? "," : "");
    }
    std::fprintf(file, "   ]}");
}

bool writeJson(const std::string& fileName, int width, int height,
               const std::vector<SetResult>& sets) {
    FileReplacement out(fileName);
    FILE* file = out.file();
    if (!file)
        return false;
    std::fprintf(file, "{\"renderer\": %s, \"version\": %s, \"width\": %d, \"height\": %d,\n",
                 jsonString(glText(GL_RENDERER)).c_str(), jsonString(glText(GL_VERSION)).c_str(),
                 width, height);
    std::fprintf(file, " \"field_of_view\": %g, \"lamp\": [%g, %g, %g],\n \"views\": [",
                 fixedFieldOfView, fixedLamp[0], fixedLamp[1], fixedLamp[2]);
    for (int v = 0; v < fixedViewCount; v++)
        std::fprintf(file, "{\"view\": %s, \"tilt\": %g}%s", jsonString(fixedViews[v].name).c_str(),
                     fixedViews[v].tilt, v + 1 < fixedViewCount ? ", " : "");
    std::fprintf(file, "],\n \"sets\": [\n");
    for (size_t i = 0; i < sets.size(); i++) {
        writeSet(file, sets[i]);
        std::fprintf(file, "%s\n", i + 1 < sets.size() ? "," : "");
    }
    std::fprintf(file, " ]}\n");
    return out.commit();
}

} // namespace

void showFixedView(int v) {
    const float rotation[4] = {-fixedViews[v].tilt, 1.0f, 0.0f, 0.0f};
    setRotation(rotation);
    setFieldOfView(fixedFieldOfView);
    // The lamp turns with the surface: its place in eye space is the
    // rotation's, then the camera's.
    const float* m = rotationMatrix();
    float light[3];
    for (int i = 0; i < 3; i++)
        light[i] = m[i] * fixedLamp[0] + m[4 + i] * fixedLamp[1] + m[8 + i] * fixedLamp[2];
    light[2] -= (float)cameraDistance;
    placeLight(light);
}

bool printViewError(int effect) {
    Relief relief = referenceOf(effect);
    Measurement m;
    double referenceMs = 0.0;
    if (!measureEffect(effect, relief, m, referenceMs))
        return false;
    std::printf("accuracy: effect %s against the %s reference, set %d, in this view: mean %.2f "
                "levels, 99th percentile %d, largest %d, PSNR %s dB over %ld pixels; the "
                "reference took %.0f ms\n",
                effectLabel(effect).c_str(), reliefName(relief), selectedSet(), m.error.mean,
                m.error.p99, m.error.largest, psnrText(m.error).c_str(), m.error.pixels,
                referenceMs);
    std::fflush(stdout);
    return true;
}

bool runAccuracy(const std::string& fileName) {
    const fs::path json(fileName);
    const std::string sheetBase = (json.parent_path() / json.stem()).string();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<SetResult> sets;
    bool measured = true;
    for (int set = 1; set <= setCount() && measured; set++) {
        if (!setShowable(set - 1))
            continue;
        selectSet(set);
        sets.emplace_back();
        measured = measureSet(set, sheetBase, sets.back());
    }
    if (!measured)
        return false;
    for (const SetResult& r : sets)
        printSet(r, viewport[2], viewport[3]);
    std::fflush(stdout);
    return writeJson(fileName, viewport[2], viewport[3], sets);
}
