// Recording what the window shows: frames drawn one after the other in the
// recording's own time, not the clock's, written as a PNG sequence or, through
// ffmpeg, as an MP4, a WebM or a GIF, with the progress on standard error.
#pragma once

#include "record/FrameSinks.h"

#include <cstdio>
#include <string>

inline constexpr double defaultFramesPerSecond = 30.0;
inline constexpr double leastFramesPerSecond = 1.0;
// A frame a tick at most: more would repeat frames.
inline constexpr double mostFramesPerSecond = 100.0;
// A hundred turns either way.
inline constexpr double mostTurntable = 36000.0; // degrees

struct Recording {
    std::string file; // absolute; its extension chooses the form
    int frames = 0;   // 1 and up
    double framesPerSecond = defaultFramesPerSecond;
    double turntable = 0.0; // degrees about the scene's vertical axis over the recording
};

// The checks of --fps and of --turntable: what is wrong with the text, or
// empty. A rate from leastFramesPerSecond to mostFramesPerSecond, degrees
// within mostTurntable either way.
std::string readFramesPerSecond(const std::string& text, double& framesPerSecond);
std::string readTurntable(const std::string& text, double& degrees);

// The ticks of tickLength milliseconds that frame i comes after, counted from
// the first frame: i / framesPerSecond seconds of them, rounded half up, so
// that no error builds up from frame to frame.
long ticksBefore(long frame, double framesPerSecond, double tickLength);

// The rotation of frame i of a turntable of degrees over frames: base turned
// by degrees * i / frames about the scene's z axis (the rain's vertical), the
// turn done before base's own, so that the surface spins in its plane.
// Column-major 4 by 4 matrices; a whole number of turns gives base exactly.
void turntableMatrix(const float base[16], double degrees, long frame, long frames, float out[16]);

// What a recording draws and steps.
struct FrameSource {
    void (*drawFrame)();   // one frame as a run's first frame draws it: the meter at rest
    void (*tick)();        // one timer tick's work
    double tickLength;     // milliseconds of a tick
    std::string (*view)(); // the state line of what is shown
};

// Records from the view as it stands: frame 0 is what a screenshot would show
// now, frame i the workbench after ticksBefore(i) more ticks, of width by
// height pixels. A bar on standard error while it runs when that is a
// terminal; then one line on summary with the file, its frames and size.
// False, after one line on standard error, when anything failed.
bool record(const Recording& recording, const FrameSource& source, int width, int height,
            FILE* summary);
