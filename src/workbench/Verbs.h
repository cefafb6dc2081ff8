// The workbench's verbs: every change to what the window shows, each once,
// with its limits. The keys, the start-up presets, the console's commands,
// the panel and the scripted modes all change the view through these; no
// other unit writes the workbench's selection or its parameters.
#pragma once

#include "materials/MaterialOption.h"

// The view's defaults and limits, each named once.
inline constexpr float defaultFieldOfView = 45.0f; // degrees
inline constexpr float narrowestFieldOfView = 0.0f;
inline constexpr float widestFieldOfView = 150.0f;
inline constexpr float zoomStep = 5.0f; // degrees a zoom key
inline constexpr float defaultLight[3] = {4.0f, 0.0f, 5.0f};
// The camera on +z at this distance, looking at the origin, y up.
inline constexpr double cameraDistance = 20.0;
// A relief a whole texture deep; perspectiveBias shifts the reference plane
// by as much either way.
inline constexpr float deepestRelief = largestDepth;
inline constexpr double reliefStep = 1.1; // keys ] and [
inline constexpr int drawMethods = 3;
inline constexpr const char* drawMethodNames[drawMethods] = {"lit spheres", "camera-facing quads",
                                                             "point sprites"};
inline constexpr double middleDivider = 0.5;

class CTrackball;
class ParticleSystem;

// The shell's state that the verbs change: main's globals, handed over once
// before its entry point runs.
struct ViewState {
    float* fieldOfView;   // degrees
    float* lightPosition; // 4 floats, in eye space
    bool* lightOrbit;
    bool* animation; // of the rain
    CTrackball* trackball;
    ParticleSystem* rain;
    // Whether the projection rebuild left GL_PROJECTION selected, and the
    // rebuild itself.
    const bool* projectionSelected;
    void (*rebuildProjection)();
};
void handViewState(const ViewState& state);

// The effect (1 to effectCount()) and the texture set (1 to setCount()).
void selectEffect(int effect);
int selectedEffect();
// Key n: the next effect, round to the first.
void stepEffect();
// The set; a material's set that did not load is not shown: false after a
// line on standard error.
bool selectSet(int set);
int selectedSet();
// Key s: the next set that can be shown, round to the first.
void stepSet();

void setDrawMethod(int method); // 1 to drawMethods
int drawMethod();

void setOrbit(bool on);
bool orbiting();
void setAnimation(bool on);
bool animating();

// Light 0 at the shell's position, given under the identity: in eye space.
// The matrix mode is left as the projection rebuild left it.
void positionLight();
void placeLight(const float position[3]);
const float* lightPosition();

void setFieldOfView(float degrees);
// The zoom keys: 5 degrees wider or narrower, within the limits.
void zoom(bool out);
float fieldOfView();

// Keys x, y, z: the named axis points at the viewer.
void snapView(char axis);
// The matrix a drag of DEG degrees about the axis X, Y, Z leaves, held still.
void setRotation(const float rotation[4]);
const float* rotationMatrix(); // column-major 4 by 4
// The rotation itself, held still; column-major.
void setRotationMatrix(const float matrix[16]);

// The selected set's heightScale and perspectiveBias, written into the
// selected program.
void setDepth(float depth);
void setBias(float bias);
float depth();
float bias();
// Keys ] and [: the relief a tenth deeper (times 1.1) or that tenth back, so
// that steps one way and as many back give the depth they started from.
void stepDepth(bool deeper);

// Comparing effect left, left of a divider, with effect right, selected, right
// of it; the divider in the middle.
void compareEffects(int left, int right);
// Comparing the selected effect, left of a divider, with the relief it
// imitates drawn exactly, its reference (accuracy/Reference.h), right of it;
// the divider in the middle. The digits change both sides.
void compareWithReference(int effect);
bool comparingReference();
void endComparison();
// Key c: the selected effect against the one before it (the first against
// the last), or the comparison ended.
void toggleComparison();
bool comparing();
int leftEffect();              // the selected one beside the reference
void setDivider(double share); // 0 to 1 of the width, left of the divider
double dividerShare();

void setOverlay(bool shown);
void toggleOverlay();
bool overlayOn();

// The panel (key g): drawn over the frame while shown. From the first time it
// is shown the warnings of what builds are kept for it.
void setPanel(bool shown);
bool panelOn();

// Keys r and R: every program rebuilt from its files, the added effects' after
// the shipped ones.
void reload();
