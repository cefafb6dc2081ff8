/*
 * Plays the workbench forward in a recording's own time and hands each picture to a sink. For each
 * frame, record runs the ticks that have fallen due, sets the rotation, draws, reads the pixels
 * back and adds them; the first failure ends the loop, and only a complete run is finished and
 * summed up. Ticks and rotation are worked out from the frame's number, not from the frame before.
 */
#include "record/Recording.h"

#include "platform/FrameReadback.h"
#include "record/FrameSinks.h"
#include "record/Progress.h"
#include "text/Readers.h"
#include "workbench/Verbs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const double fullTurn = 360.0; // degrees
const double degreesPerRadian = 57.29577951308232;

// The cosine and sine of a turn, exact at every quarter turn, so that a whole
// number of turns comes back to the rotation it started from.
void turnOf(double degrees, double& cosine, double& sine) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    double within = std::fmod(degrees, fullTurn);
    if (within < 0.0)
        within += fullTurn;
    static const double quarters[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // Comparing doubles for equality is meant: 0, 90, 180 and 270 are exact, and other angles go
    // to cos and sin.
    for (int q = 0; q < 4; q++)
        if (within == q * fullTurn / 4) {
            cosine = quarters[q][0];
            sine = quarters[q][1];
            return;
        }
    cosine = std::cos(within / degreesPerRadian);
    sine = std::sin(within / degreesPerRadian);
}

} // namespace

// The text is read as a float and widened; framesPerSecond keeps its value when there is an error.
std::string readFramesPerSecond(const std::string& text, double& framesPerSecond) {
    float value = 0.0f;
    std::string error = readNumber(text, leastFramesPerSecond, mostFramesPerSecond, value);
    if (error.empty())
        framesPerSecond = value;
    return error;
}

std::string readTurntable(const std::string& text, double& degrees) {
    float value = 0.0f;
    std::string error = readNumber(text, -mostTurntable, mostTurntable, value);
    if (error.empty())
        degrees = value;
    return error;
}

long ticksBefore(long frame, double framesPerSecond, double tickLength) {
    // At 30 frames a second and 10 ms ticks, frames 1, 2 and 3 come after 3, 7 and 10 ticks.
    return std::lround(frame * 1000.0 / (framesPerSecond * tickLength));
}

void turntableMatrix(const float base[16], double degrees, long frame, long frames, float out[16]) {
    double cosine = 1.0, sine = 0.0;
    // frames must not be 0. The last frame stops one step short of degrees: 360 over 36 frames
    // ends at 350, so a looped recording does not show its first picture twice.
    turnOf(degrees * (double)frame / (double)frames, cosine, sine);
    // base times the turn about z, column-major: the turn's columns are
    // (c, s, 0, 0), (-s, c, 0, 0), z and w.
    const double turn[4][4] = {
        {cosine, sine, 0, 0}, {-sine, cosine, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int column = 0; column < 4; column++)
        for (int row = 0; row < 4; row++) {
            double sum = 0.0;
            for (int k = 0; k < 4; k++)
                sum += (double)base[k * 4 + row] * turn[column][k];
            out[column * 4 + row] = (float)sum;
        }
}

bool record(const Recording& recording, const FrameSource& source, int width, int height,
            FILE* summary) {
    RecordForm form = RecordForm::pngSequence;
    readRecordForm(recording.file, form);
    std::unique_ptr<FrameSink> sink =
        openFrameSink(recording.file, form, recording.frames, width, height,
                      recording.framesPerSecond, source.view());
    if (!sink)
        return false;
    float base[16];
    // Each frame turns this copy of the starting rotation, so rounding does not pile up over the
    // recording.
    std::copy(rotationMatrix(), rotationMatrix() + 16, base);
    Progress progress(recording.frames, progressTerminal());
    std::vector<unsigned char> rows;
    bool recorded = true;
    long ticked = 0;
    for (long i = 0; i < recording.frames && recorded; i++) {
        // Frame 0 has no ticks due, so it shows the view as it stands.
        long due = ticksBefore(i, recording.framesPerSecond, source.tickLength);
        for (; ticked < due; ticked++)
            source.tick();
        if (recording.turntable != 0.0) {
            float turned[16];
            turntableMatrix(base, recording.turntable, i, recording.frames, turned);
            setRotationMatrix(turned);
        }
        source.drawFrame();
        recorded = readFrame(width, height, rows) && sink->add(rows.data(), source.view());
        progress.frameDone();
    }
    progress.end();
    // After a failed frame finish is not called, so a video's output is not committed.
    if (!recorded || !sink->finish())
        return false;
    std::fprintf(summary, "wrote %s: %d frames of %dx%d, %s\n", sink->written().c_str(),
                 recording.frames, width, height, sizeText(sink->bytes()).c_str());
    std::fflush(summary);
    return true;
}
