// The panel's pieces without a GL: the frame times and their summaries, the
// ranges of the uniforms' sliders, what is offered as a colour, and the
// input handed to ImGui one change a frame.
#include "panel/Contents.h"
#include "panel/FrameTimes.h"
#include "panel/InputQueue.h"

#include <cmath>
#include <gtest/gtest.h>
#include <imgui.h>

namespace {

TEST(FrameTimesTest, KeepsTheLastInOrder) {
    FrameTimes times(3);
    EXPECT_TRUE(times.empty());
    times.add(1.0);
    times.add(2.0);
    EXPECT_EQ(times.inOrder(), (std::vector<float>{1.0f, 2.0f}));
    for (double t : {3.0, 4.0, 5.0, 6.0, 7.0})
        times.add(t);
    EXPECT_EQ(times.inOrder(), (std::vector<float>{5.0f, 6.0f, 7.0f}));
    times.clear();
    EXPECT_TRUE(times.empty());
    times.add(8.0);
    EXPECT_EQ(times.inOrder(), (std::vector<float>{8.0f}));
}

TEST(FrameTimesTest, MedianAndPercentileOfWhatIsKept) {
    FrameTimes times(100);
    // 50 slow frames pushed out by 100 from 1 to 100 ms, in a shuffled order.
    for (int i = 0; i < 50; i++)
        times.add(1000.0);
    for (int i = 0; i < 100; i++)
        times.add((double)((i * 37) % 100 + 1));
    EXPECT_DOUBLE_EQ(times.median(), 50.5);
    EXPECT_DOUBLE_EQ(times.percentile95(), 95.0);
    // One frame far slower than the rest, which pushes out the 1 ms one,
    // moves the median by one place and the percentile by one.
    times.add(500.0);
    EXPECT_DOUBLE_EQ(times.median(), 51.5);
    EXPECT_DOUBLE_EQ(times.percentile95(), 96.0);
}

TEST(FittingRangeTest, HoldsTheValueWithRoom) {
    struct Case {
        double value;
        float lowest, highest;
    };
    const Case cases[] = {
        {0.04, 0.0f, 0.1f},  {0.05, 0.0f, 0.1f},     {0.06, 0.0f, 0.2f},    {0.3, 0.0f, 1.0f},
        {0.5, 0.0f, 1.0f},   {1.0, 0.0f, 2.0f},      {2.6, 0.0f, 10.0f},    {250.0, 0.0f, 500.0f},
        {1e-6, 0.0f, 2e-6f}, {-0.02, -0.05f, 0.05f}, {-3.0, -10.0f, 10.0f}, {0.0, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        float lowest = 0.0f, highest = 0.0f;
        fittingRange(c.value, lowest, highest);
        EXPECT_FLOAT_EQ(lowest, c.lowest) << c.value;
        EXPECT_FLOAT_EQ(highest, c.highest) << c.value;
        EXPECT_LE(lowest, c.value);
        EXPECT_GE(highest, (float)(2.0 * std::fabs(c.value))) << "no room to move " << c.value;
    }
}

TEST(ColourTest, ByNameOrByValue) {
    struct Case {
        const char* name;
        int components;
        double values[4];
        bool colour;
    };
    const Case cases[] = {
        {"lightColour", 3, {0.2, 3.0, 0.0, 0.0}, true}, // the name says so
        {"BaseColor", 4, {2.0, 2.0, 2.0, 1.0}, true},   // in either case
        {"tint", 3, {-1.0, 0.0, 0.0, 0.0}, true},
        {"direction", 3, {0.0, 0.5, 1.0, 0.0}, true},    // the values say so
        {"direction", 3, {0.0, -1.0, 0.0, 0.0}, false},  // a value below 0
        {"offset", 4, {0.0, 0.0, 1.5, 0.0}, false},      // one above 1
        {"colourScale", 1, {0.5, 0.0, 0.0, 0.0}, false}, // one number is no colour
        {"colourPair", 2, {0.5, 0.5, 0.0, 0.0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looksLikeColour(c.name, c.components, c.values), c.colour) << c.name;
}

class InputQueueTest : public ::testing::Test {
  protected:
    void SetUp() override { ImGui::CreateContext(); }
    void TearDown() override { ImGui::DestroyContext(); }

    static InputEvent button(bool down, float x, float y) {
        InputEvent e;
        e.kind = InputEvent::button;
        e.down = down;
        e.x = x;
        e.y = y;
        return e;
    }
    static InputEvent key(int code, bool down) {
        InputEvent e;
        e.kind = InputEvent::key;
        e.code = code;
        e.down = down;
        return e;
    }
    static InputEvent character(int c) {
        InputEvent e;
        e.kind = InputEvent::character;
        e.code = c;
        return e;
    }
};

// A click that came whole between two frames is a press in one frame and a
// release in the next; the move before it has a frame of its own, so that
// the press lands where the pointer was seen.
TEST_F(InputQueueTest, AClickBetweenFramesSpansTwo) {
    ImGuiIO& io = ImGui::GetIO();
    InputQueue queue;
    InputEvent move;
    move.x = 10.0f;
    move.y = 20.0f;
    queue.push(move);
    queue.push(button(true, 10.0f, 20.0f));
    queue.push(button(false, 10.0f, 20.0f));
    queue.apply(io);
    EXPECT_EQ(io.MousePos.x, 10.0f);
    EXPECT_EQ(io.MousePos.y, 20.0f);
    EXPECT_FALSE(io.MouseDown[0]);
    queue.apply(io);
    EXPECT_TRUE(io.MouseDown[0]);
    EXPECT_TRUE(queue.pending());
    queue.apply(io);
    EXPECT_FALSE(io.MouseDown[0]);
    EXPECT_FALSE(queue.pending());
    queue.apply(io); // nothing left
    EXPECT_FALSE(io.MouseDown[0]);
}

// A drag's moves all go into one frame, and its release into the next, with
// the pointer where the drag ended; the wheel's steps do not wait.
TEST_F(InputQueueTest, ADragReachesItsEndBeforeTheRelease) {
    ImGuiIO& io = ImGui::GetIO();
    InputQueue queue;
    queue.push(button(true, 0.0f, 0.0f));
    queue.apply(io);
    InputEvent wheel;
    wheel.kind = InputEvent::wheel;
    wheel.code = -1;
    queue.push(wheel);
    queue.push(wheel);
    for (float x : {1.0f, 2.0f, 3.0f}) {
        InputEvent move;
        move.x = x;
        queue.push(move);
    }
    queue.push(button(false, 3.0f, 0.0f));
    queue.apply(io);
    EXPECT_EQ(io.MouseWheel, -2.0f);
    EXPECT_EQ(io.MousePos.x, 3.0f);
    EXPECT_TRUE(io.MouseDown[0]);
    queue.apply(io);
    EXPECT_FALSE(io.MouseDown[0]);
    EXPECT_FALSE(queue.pending());
}

// Typed keys come one change a frame, their characters with their presses;
// a release of a key that is not down changes nothing and does not wait.
TEST_F(InputQueueTest, KeysOneChangeAFrame) {
    ImGuiIO& io = ImGui::GetIO();
    InputQueue queue;
    queue.push(key('q', false));
    queue.push(key('4', true));
    queue.push(character('4'));
    queue.push(key('4', false));
    queue.push(key(13, true));
    queue.push(key(13, false));
    queue.apply(io);
    EXPECT_TRUE(io.KeysDown[(int)'4']);
    EXPECT_EQ(io.InputQueueCharacters.Size, 0);
    queue.apply(io);
    EXPECT_FALSE(io.KeysDown[(int)'4']);
    ASSERT_EQ(io.InputQueueCharacters.Size, 1);
    EXPECT_EQ(io.InputQueueCharacters[0], '4');
    queue.apply(io);
    EXPECT_TRUE(io.KeysDown[13]);
    queue.apply(io);
    EXPECT_FALSE(io.KeysDown[13]);
    EXPECT_FALSE(queue.pending());
}

} // namespace
