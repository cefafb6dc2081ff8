#include "workbench/Verbs.h"

#include "ParticleSystem.h"
#include "Trackball.h"
#include "effects/AddedEffects.h"
#include "effects/Effects.h"
#include "live/LiveReload.h"
#include "materials/Material.h"
#include "overlay/Overlay.h"
#include "shader/Shader.h"
#include "shaderdev.h"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

ViewState view;

bool comparisonOn = false;
int comparedLeft = 0; // the effect left of the divider, 1 to effectCount()
bool referenceRight = false;
double divider = middleDivider;

int announcedSet = 0; // the set the last line said was shown
bool panelShown = false;

// Where the keys ] and [ stand: the depth the steps started from and how
// many were taken, for the set whose depth they last gave.
struct DepthSteps {
    int set = -1;
    float from = 0.0f;
    int steps = 0;
    float gave = 0.0f;
};
DepthSteps depthSteps;

// Which set is shown, as one line on standard output.
void announceSet() {
    std::string name = selectedTex < numberOfSets ? std::string(textureFiles[selectedTex][0]) +
                                                        ", " + textureFiles[selectedTex][1]
                                                  : materialName(selectedTex - numberOfSets);
    std::printf("set %d of %d: %s\n", selectedTex + 1, setCount(), name.c_str());
    std::fflush(stdout);
    announcedSet = selectedTex;
}

// Once materials are in use, a digit key's change of set is said too.
void noteSetShown() {
    if (materialCount() > 0 && selectedTex != announcedSet)
        announceSet();
}

void showSet(int index) {
    selectedTex = index;
    updateSelectedShader();
    announceSet();
}

} // namespace

void handViewState(const ViewState& state) {
    view = state;
}

void selectEffect(int effect) {
    // A shipped one as its digit key selects it.
    if (effect <= numberOfShaders)
        selectShader(effect);
    else
        selectProgram(effect - 1);
    noteSetShown();
}

void stepEffect() {
    selectEffect(selectedEffect() % effectCount() + 1);
}

int selectedEffect() {
    return selectedShader + 1;
}

bool selectSet(int set) {
    // Sets 1 and 2 as keys 9 and 0 select them.
    if (set <= numberOfSets) {
        selectShader(set == 1 ? 9 : 0);
        noteSetShown();
        return true;
    }
    if (!setShowable(set - 1)) {
        std::fprintf(stderr, "rainwright: set %d is not shown: its material did not load\n", set);
        return false;
    }
    showSet(set - 1);
    return true;
}

int selectedSet() {
    return selectedTex + 1;
}

void stepSet() {
    int next = selectedTex;
    do
        next = (next + 1) % setCount();
    while (!setShowable(next));
    showSet(next);
}

void setDrawMethod(int method) {
    view.rain->setDrawMethod(method);
}

int drawMethod() {
    return view.rain->getDrawMethod();
}

void setOrbit(bool on) {
    *view.lightOrbit = on;
}

bool orbiting() {
    return *view.lightOrbit;
}

void setAnimation(bool on) {
    *view.animation = on;
}

bool animating() {
    return *view.animation;
}

void positionLight() {
    // The identity must go on the modelview, which positions lights; a zoom
    // or a resize may have left the projection selected.
    if (*view.projectionSelected)
        glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, view.lightPosition);
    glPopMatrix();
    if (*view.projectionSelected)
        glMatrixMode(GL_PROJECTION);
}

void placeLight(const float position[3]) {
    std::copy(position, position + 3, view.lightPosition);
    positionLight();
}

const float* lightPosition() {
    return view.lightPosition;
}

void setFieldOfView(float degrees) {
    *view.fieldOfView = degrees;
    view.rebuildProjection();
}

void zoom(bool out) {
    float& fov = *view.fieldOfView;
    if (out) {
        fov += zoomStep;
        if (fov > widestFieldOfView)
            fov = widestFieldOfView;
    } else {
        fov -= zoomStep;
        if (fov < narrowestFieldOfView)
            fov = narrowestFieldOfView;
    }
    view.rebuildProjection();
}

float fieldOfView() {
    return *view.fieldOfView;
}

void snapView(char axis) {
    view.trackball->tbKeyboard(axis);
}

// Formed as tbMatrix forms it.
void setRotation(const float rotation[4]) {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(rotation[0], rotation[1], rotation[2], rotation[3]);
    GLfloat transform[4][4];
    glGetFloatv(GL_MODELVIEW_MATRIX, &transform[0][0]);
    glPopMatrix();
    glMatrixMode((GLenum)mode);
    view.trackball->tbSetTransform(transform);
}

const float* rotationMatrix() {
    return view.trackball->tbGetTransform();
}

void setRotationMatrix(const float matrix[16]) {
    GLfloat transform[4][4];
    std::copy(matrix, matrix + 16, &transform[0][0]);
    view.trackball->tbSetTransform(transform);
}

void setDepth(float value) {
    textures_param[selectedTex][0] = value;
    updateSelectedShader();
}

void setBias(float value) {
    textures_param[selectedTex][1] = value;
    updateSelectedShader();
}

float depth() {
    return textures_param[selectedTex][0];
}

float bias() {
    return textures_param[selectedTex][1];
}

void stepDepth(bool deeper) {
    DepthSteps& s = depthSteps;
    // A depth set since the last step, or another set, starts the count again.
    if (s.set != selectedTex || s.gave != depth()) {
        s.set = selectedTex;
        s.from = depth();
        s.steps = 0;
    }
    s.steps += deeper ? 1 : -1;
    double value = s.from * std::pow(reliefStep, s.steps);
    if (value >= deepestRelief) {
        // At the limit the count starts from it: one step back leaves it.
        value = deepestRelief;
        s.from = deepestRelief;
        s.steps = 0;
    }
    s.gave = (float)value;
    setDepth(s.gave);
}

void compareEffects(int left, int right) {
    selectEffect(right);
    comparedLeft = left;
    divider = middleDivider;
    comparisonOn = true;
    referenceRight = false;
}

void compareWithReference(int effect) {
    compareEffects(effect, effect);
    referenceRight = true;
}

bool comparingReference() {
    return comparisonOn && referenceRight;
}

void endComparison() {
    comparisonOn = false;
}

void toggleComparison() {
    if (comparisonOn) {
        endComparison();
        return;
    }
    int before = selectedEffect() == 1 ? effectCount() : selectedEffect() - 1;
    compareEffects(before, selectedEffect());
}

bool comparing() {
    return comparisonOn;
}

int leftEffect() {
    return referenceRight ? selectedEffect() : comparedLeft;
}

void setDivider(double share) {
    divider = std::clamp(share, 0.0, 1.0);
}

double dividerShare() {
    return divider;
}

void setOverlay(bool shown) {
    setOverlayShown(shown);
}

void toggleOverlay() {
    setOverlayShown(!overlayShown());
}

bool overlayOn() {
    return overlayShown();
}

void setPanel(bool shown) {
    if (shown)
        Shader::keepAllLogs = true;
    panelShown = shown;
}

bool panelOn() {
    return panelShown;
}

void reload() {
    loadShaders();
    loadAddedPrograms();
    reportRebuiltPrograms();
}
