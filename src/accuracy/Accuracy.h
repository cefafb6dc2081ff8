// How close each effect comes to the relief it imitates: its picture against
// the reference's (Reference.h), in the current view or in the fixed views of
// --accuracy, for every effect from the first imitation on, the shipped ones
// and any added.
#pragma once

#include <iterator>
#include <string>

// Effects 1 and 2 show the maps; the imitations of the relief begin here.
inline constexpr int firstImitation = 3;

// The fixed views: the surface tilted away from the eye about its horizontal
// axis by tilt degrees (its top edge farther), the eye's ray at its centre
// that far from its normal; under a field of view that shows it whole head
// on, lit by a lamp fixed to the surface: to the right, a little beyond the
// centre and low (its position in the surface's units, along s, along t, up),
// so that the relief casts shadows that the eye sees in every view.
struct FixedView {
    const char* name;
    float tilt; // degrees
};
inline constexpr FixedView fixedViews[] = {
    {"head-on", 0.0f}, {"45 degrees", 45.0f}, {"70 degrees", 70.0f}, {"grazing", 80.0f}};
inline constexpr int fixedViewCount = (int)std::size(fixedViews);
inline constexpr float fixedFieldOfView = 30.0f; // degrees
inline constexpr float fixedLamp[3] = {5.0f, 2.0f, 3.0f};

// Fixed view v in place, through the verbs: the rotation, the field of view
// and the light.
void showFixedView(int v);

// For the console: effect N against its reference in the current view, as
// one line on standard output. False, after a message on standard error,
// when it could not be measured.
bool printViewError(int effect);

// --accuracy: every effect from firstImitation on, in every fixed view, on
// every set that can be shown; a table of each set on standard output, the
// figures as JSON in fileName and beside it, for each set, a sheet of heat
// maps (FILE-setN.png, FILE without its extension). False, after a message on
// standard error, when the reference did not build, a picture could not be
// read back or a file not written.
bool runAccuracy(const std::string& fileName);
