// A recording's arithmetic and words without a GL: the ticks each frame comes
// after, the turntable's rotation, the forms the extensions choose, the
// values of --fps and --turntable, the sequence's names, the progress bar.
#include "record/Progress.h"
#include "record/Recording.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// At 10 ms there are 100 ticks a second, so a frame comes after frame * 100 / fps ticks, rounded:
// frame 2 at 30 fps after 6.67, that is 7.
const double tick = 10.0; // milliseconds, the timer's

struct TicksCase {
    double fps;
    long frame;
    long ticks;
};

TEST(TicksBefore, FramesComeAfterTheTicksOfTheirTimeRoundedHalfUpWithoutDrift) {
    // The count must come from the frame's number, not from a sum of rounded steps: frame 300000
    // at 30 fps is at 1000000 ticks, while adding 3 ticks a frame would give 900000. Halves go up,
    // so 2.5 becomes 3, where rounding to even would give 2.
    const TicksCase cases[] = {
        {30, 0, 0},
        {30, 1, 3},
        {30, 2, 7}, // 3.33 and 6.67
        {30, 3, 10},
        {30, 11, 37},
        {100, 7, 7},           // a frame a tick
        {40, 1, 3},            // 2.5 rounds up
        {40, 3, 8},            // 7.5 too
        {7, 12, 171},          // 171.43
        {30, 300000, 1000000}, // an hour's frames, no drift
        {29.97, 2997, 10000},  // a rate that is not whole
        {1, 5, 500},
    };
    for (const TicksCase& c : cases)
        EXPECT_EQ(ticksBefore(c.frame, c.fps, tick), c.ticks) << c.fps << " fps, frame " << c.frame;
}

TEST(TicksBefore, EachFrameAdvancesByTheTicksOfAFrameOrOneMore) {
    for (double fps : {24.0, 30.0, 60.0, 100.0}) {
        // At 24 fps this is 4.17, which allows steps of 4 or 5. At 100 fps it is exactly 1, so the
        // two bounds meet and each frame must take one tick.
        double perFrame = 1000.0 / (fps * tick);
        for (long i = 1; i < 1000; i++) {
            long step = ticksBefore(i, fps, tick) - ticksBefore(i - 1, fps, tick);
            EXPECT_GE(step, (long)std::floor(perFrame)) << fps << " fps, frame " << i;
            EXPECT_LE(step, (long)std::ceil(perFrame)) << fps << " fps, frame " << i;
        }
    }
}

// A column-major rotation about x by the degrees, as --rotate DEG,1,0,0 tilts.
void tilt(double degrees, float m[16]) {
    double c = std::cos(degrees * M_PI / 180.0), s = std::sin(degrees * M_PI / 180.0);
    // Each group of four is a column, so row r of column c is at c * 4 + r. At -60 degrees s is
    // -0.87, and the scene's z goes to (0, 0.87, 0.5).
    const float columns[16] = {1, 0,         0,        0, 0, (float)c, (float)s, 0,
                               0, (float)-s, (float)c, 0, 0, 0,        0,        1};
    std::copy(columns, columns + 16, m);
}

// m times the point (x, y, z, 0).
void apply(const float m[16], const double v[3], double out[3]) {
    for (int row = 0; row < 3; row++)
        out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2];
}

TEST(Turntable, TurnsTheSceneAboutItsOwnVerticalBeforeTheTilt) {
    float base[16], turned[16];
    tilt(-60.0, base);
    // A quarter of a turn, frame 1 of 4: the scene's x goes where its y went,
    // its vertical where it was.
    turntableMatrix(base, 360.0, 1, 4, turned);
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    double turnedX[3], baseY[3], turnedZ[3], baseZ[3];
    // These checks hold only if the turn is applied first and base after it. The other way round,
    // z would end at (-0.87, 0, 0.5) instead of (0, 0.87, 0.5).
    apply(turned, x, turnedX);
    apply(base, y, baseY);
    apply(turned, z, turnedZ);
    apply(base, z, baseZ);
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(turnedX[i], baseY[i]) << i;
        EXPECT_FLOAT_EQ(turnedZ[i], baseZ[i]) << i;
    }
    EXPECT_EQ(turned[15], 1.0f);
}

TEST(Turntable, WholeTurnsGiveTheStartExactlySoThatTheLoopCloses) {
    float base[16], turned[16];
    tilt(-55.0, base);
    // degrees, frame, frames: frame 0, the end of one and two turns, backwards.
    const double cases[][3] = {
        {360, 0, 12}, {360, 12, 12}, {720, 12, 24}, {-360, 30, 30}, {1080, 5, 5}};
    for (const auto& c : cases) {
        turntableMatrix(base, c[0], (long)c[1], (long)c[2], turned);
        // No tolerance here: std::sin(2 * M_PI) is about -2.4e-16, and even that would show in
        // entries where base is 0.
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(turned[i], base[i]) << c[0] << " degrees, frame " << c[1] << ", entry " << i;
    }
    // Half a turn is exact too: x and y swap their signs.
    turntableMatrix(base, 360.0, 6, 12, turned);
    for (int row = 0; row < 4; row++) {
        EXPECT_EQ(turned[row], -base[row]);
        EXPECT_EQ(turned[4 + row], -base[4 + row]);
        EXPECT_EQ(turned[8 + row], base[8 + row]);
    }
}

TEST(Turntable, FramesOfOneTurnAreThoseOfTwoTurnsOverTwiceTheFrames) {
    float base[16], one[16], two[16];
    tilt(-40.0, base);
    // Both calls ask for 20 degrees a frame, 360 / 18 and 720 / 36, and the matrices must be equal
    // without any tolerance. The loop ends where the second run is half way.
    for (long i = 0; i < 18; i++) {
        turntableMatrix(base, 360.0, i, 18, one);
        turntableMatrix(base, 720.0, i, 36, two);
        for (int k = 0; k < 16; k++)
            ASSERT_EQ(one[k], two[k]) << "frame " << i;
    }
}

TEST(RecordForm, TheExtensionChoosesInEitherCase) {
    // The last dot of the file name decides: "two.dots.gif" is a GIF, and the dot in the folder
    // "/a.b" does not count.
    const std::pair<const char*, RecordForm> known[] = {
        {"/a/turn.png", RecordForm::pngSequence}, {"/a/turn.PNG", RecordForm::pngSequence},
        {"/a.b/turn.mp4", RecordForm::mp4},       {"/a/turn.webm", RecordForm::webm},
        {"/a/turn.Gif", RecordForm::gif},         {"/a/two.dots.gif", RecordForm::gif},
    };
    for (const auto& c : known) {
        RecordForm form = RecordForm::webm;
        EXPECT_EQ(readRecordForm(c.first, form), "") << c.first;
        EXPECT_EQ(form, c.second) << c.first;
    }
    // No form comes from a folder's dot, from a name that is nothing but ".gif", from a bare dot
    // at the end, or from an extension that another one follows.
    for (const char* unknown :
         {"/a/turn.avi", "/a/turn", "/a.gif/turn", "/a/.gif", "/a/turn.", "/a/turn.png.bak"}) {
        RecordForm form;
        EXPECT_EQ(readRecordForm(unknown, form),
                  "'" + std::string(unknown) +
                      "' does not end in .png (a PNG sequence), .mp4, .webm or .gif")
            << unknown;
    }
}

TEST(RecordValues, FramesPerSecondFromOneToATickEach) {
    for (const char* good : {"30", "1", "100", "29.97", "1e1"}) {
        double fps = 0.0;
        EXPECT_EQ(readFramesPerSecond(good, fps), "") << good;
        // The expected value goes through a float as well: "29.97" read by strtof and widened is
        // not the double 29.97, so comparing with strtod's result would fail.
        EXPECT_EQ(fps, (double)std::strtof(good, nullptr)) << good;
    }
    for (const char* bad : {"0", "0.5", "-5", "100.5", "x", "", "30fps", "inf", "nan"}) {
        double fps = 7.0;
        EXPECT_EQ(readFramesPerSecond(bad, fps),
                  "'" + std::string(bad) + "' is not a number from 1 to 100")
            << bad;
        // A refused text must leave the caller's value as it was.
        EXPECT_EQ(fps, 7.0) << bad;
    }
}

TEST(RecordValues, TurntableTakesUpToAHundredTurnsEitherWay) {
    for (const char* good : {"360", "-720", "0", "12.5", "36000"}) {
        double degrees = 1.0;
        EXPECT_EQ(readTurntable(good, degrees), "") << good;
        EXPECT_EQ(degrees, std::strtod(good, nullptr)) << good;
    }
    // The limit, 100 * 360 = 36000, is itself allowed. Anything after the number refuses the whole
    // text, as in "360deg".
    for (const char* bad : {"", "full", "360deg", "inf", "36001"}) {
        double degrees = 0.0;
        EXPECT_EQ(readTurntable(bad, degrees),
                  "'" + std::string(bad) + "' is not a number from -36000 to 36000");
    }
}

TEST(SequenceNames, NumberedFromZeroInFourDigitsOrAsManyAsTheLastNeeds) {
    struct Case {
        const char* file;
        int frame, frames;
        const char* name;
    };
    // The width follows the last frame's number, frames - 1: for 10000 frames that is 9999, four
    // digits, and for 10001 it is 10000, so frame 7 becomes 00007. Equal widths make the names of
    // a sequence sort in frame order.
    const Case cases[] = {
        {"/s/turn.png", 0, 12, "/s/turn-0000.png"},
        {"/s/turn.png", 11, 12, "/s/turn-0011.png"},
        {"/s/turn.PNG", 3, 10000, "/s/turn-0003.PNG"},
        {"/s/turn.png", 7, 10001, "/s/turn-00007.png"},
        {"/s.d/a.b.png", 1, 2, "/s.d/a.b-0001.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sequenceFrameName(c.file, c.frame, c.frames), c.name);
}

TEST(ProgressBar, CountsRateAndTimeLeftFillTheLine) {
    struct Case {
        long done, total;
        double seconds;
        int columns;
        const char* line;
    };
    // Of 60 columns 59 may be used. For 150 of 300 the text takes 35, spaces and brackets 4, which
    // leaves 20 cells, half of them filled. The time left is the remaining frames over the rate:
    // 999 / 2.0 = 499.5 seconds, shown as 8:20. With nothing done the rate is 0 and gives no time,
    // hence -:--.
    const Case cases[] = {
        {0, 300, 0.0, 60, "[-----------------------]  0/300 frames  0.0 fps  -:-- left"},
        {150, 300, 5.0, 60, "[##########----------]  150/300 frames  30.0 fps  0:05 left"},
        {300, 300, 10.0, 60, "[####################]  300/300 frames  30.0 fps  0:00 left"},
        {1, 1000, 0.5, 60, "[----------------------]  1/1000 frames  2.0 fps  8:20 left"},
        // Too narrow for a bar: the counts alone, as far as they go.
        {5, 10, 1.0, 40, "[##--]  5/10 frames  5.0 fps  0:01 left"},
        {5, 10, 1.0, 35, "5/10 frames  5.0 fps  0:01 left"},
        {5, 10, 1.0, 20, "5/10 frames  5.0 fp"},
    };
    for (const Case& c : cases) {
        std::string bar = progressBar(c.done, c.total, c.seconds, c.columns);
        EXPECT_EQ(bar, c.line);
        EXPECT_LT((int)bar.size(), c.columns) << "the terminal would wrap it";
    }
}

TEST(SizeText, BytesInTheLargestUnitThatLeavesOne) {
    // Units go by 1000 and are chosen by the rounded figure: 999949 still prints as 999.9 kB, but
    // 999950 would round to 1000.0 kB and so moves on to 1.0 MB.
    const std::pair<long long, const char*> cases[] = {
        {0, "0 bytes"},       {1, "1 byte"},        {999, "999 bytes"}, {1000, "1.0 kB"},
        {412649, "412.6 kB"}, {999949, "999.9 kB"}, {999950, "1.0 MB"}, {1234567890, "1.2 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizeText(c.first), c.second) << c.first;
}

} // namespace
