#include "Trackball.h"
#include "GLTest.h"
#include "Redisplay.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

struct TrackballInspector {
    static void pointToVector(CTrackball& tb, int x, int y, int width, int height, float v[3]) {
        tb._tbPointToVector(x, y, width, height, v);
    }
    static std::array<float, 3> lastPosition(const CTrackball& tb) {
        return {tb.tb_lastposition[0], tb.tb_lastposition[1], tb.tb_lastposition[2]};
    }
    static std::array<float, 3> axis(const CTrackball& tb) {
        return {tb.tb_axis[0], tb.tb_axis[1], tb.tb_axis[2]};
    }
    static float angle(const CTrackball& tb) { return tb.tb_angle; }
    static bool tracking(const CTrackball& tb) { return tb.tb_tracking; }
    static std::array<float, 16> transform(const CTrackball& tb) {
        std::array<float, 16> m;
        for (int i = 0; i < 16; i++)
            m[i] = tb.tb_transform[i / 4][i % 4];
        return m;
    }
};

namespace {

using TI = TrackballInspector;
using Matrix = std::array<float, 16>;
using Vec3 = std::array<float, 3>;

// The rim of the dome: cos(1.570796325) in double, stored as float.
const float rimZ = 1.79489656e-9f;

Matrix modelview() {
    Matrix m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

// The image of a point under a column-major matrix (w = 1 in, w ignored out).
Vec3 transformPoint(const Matrix& m, Vec3 p) {
    Vec3 out;
    for (int r = 0; r < 3; r++)
        out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    return out;
}

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

class TrackballTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tb.tbInit(0);
        tb.tbReshape(800, 800);
        // A press and release gives the last position a defined value.
        tb.tbMouse(0, GLUT_DOWN, 200, 600);
        tb.tbMouse(0, GLUT_UP, 200, 600);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        watchFrames();
    }

    // What one frame does: the trackball applied under the identity modelview.
    Matrix frame() {
        glLoadIdentity();
        tb.tbMatrix();
        return modelview();
    }

    void dragStep(int fromX, int fromY, int toX, int toY) {
        tb.tbMouse(0, GLUT_DOWN, fromX, fromY);
        tb.tbMotion(toX, toY);
    }

    CTrackball tb;
};

struct PointCase {
    int x, y, width, height;
    Vec3 expected;
};

TEST_F(TrackballTest, PointerMapsOntoTheDome) {
    const PointCase cases[] = {
        {400, 400, 800, 800, {0.0f, 0.0f, 1.0f}},
        {800, 400, 800, 800, {1.0f, 0.0f, rimZ}},
        {0, 400, 800, 800, {-1.0f, 0.0f, rimZ}},
        {400, 0, 800, 800, {0.0f, 1.0f, rimZ}},
        {400, 800, 800, 800, {0.0f, -1.0f, rimZ}},
        {0, 0, 800, 800, {-0.707106769f, 0.707106769f, 1.26918354e-9f}},
        {600, 400, 800, 800, {0.577350259f, 0.0f, 0.816496551f}},
        {1000, 250, 1000, 500, {1.0f, 0.0f, rimZ}},
        {250, 125, 1000, 500, {-0.598834574f, 0.598834574f, 0.531784117f}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "pixel " << c.x << "," << c.y << " of " << c.width << "x" << c.height);
        float v[3];
        TI::pointToVector(tb, c.x, c.y, c.width, c.height, v);
        EXPECT_NEAR(v[0], c.expected[0], 1e-6f);
        EXPECT_NEAR(v[1], c.expected[1], 1e-6f);
        // Relative, so that the rim's tiny positive z is checked too.
        EXPECT_NEAR(v[2], c.expected[2], c.expected[2] * 1e-5f);
        EXPECT_GT(v[2], 0.0f);
    }
}

TEST_F(TrackballTest, DragStepToTheRightEdgeTurnsAboutY) {
    dragStep(400, 400, 800, 400);

    EXPECT_NEAR(TI::angle(tb), 90.0 * std::sqrt(2.0), 1e-4);
    expectNear(TI::axis(tb), {0.0f, 1.0f, 0.0f}, 1e-6f);
    expectNear(TI::lastPosition(tb), {1.0f, 0.0f, rimZ}, 1e-6f);
    EXPECT_TRUE(frameWasAsked());

    // A point in front of the scene moves to the right (and away).
    Vec3 front = transformPoint(frame(), {0.0f, 0.0f, 1.0f});
    double turn = 90.0 * std::sqrt(2.0) * M_PI / 180.0;
    expectNear(front, {(float)std::sin(turn), 0.0f, (float)std::cos(turn)}, 1e-5f);
    EXPECT_GT(front[0], 0.5f);
}

TEST_F(TrackballTest, DragStepToTheSamePixelDoesNotTurn) {
    dragStep(300, 500, 300, 500);

    EXPECT_EQ(TI::angle(tb), 0.0f);
    EXPECT_EQ(TI::axis(tb), (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(frame(), TI::transform(tb));
    expectNear(transformPoint(frame(), {1.0f, 2.0f, 3.0f}), {1.0f, 2.0f, 3.0f}, 0.0f);
}

TEST_F(TrackballTest, HeldButtonKeepsTurningAndReleaseStops) {
    dragStep(400, 400, 440, 400);
    const double step = TI::angle(tb) * M_PI / 180.0;
    ASSERT_GT(step, 0.1);

    // The pointer stands still; every frame turns again by the same step.
    for (int n = 1; n <= 4; n++) {
        Vec3 front = transformPoint(frame(), {0.0f, 0.0f, 1.0f});
        expectNear(front, {(float)std::sin(n * step), 0.0f, (float)std::cos(n * step)}, 1e-5f);
    }

    tb.tbMouse(0, GLUT_UP, 440, 400);
    EXPECT_EQ(TI::angle(tb), 0.0f);
    EXPECT_FALSE(TI::tracking(tb));
    Matrix held = TI::transform(tb);
    for (int n = 0; n < 3; n++)
        EXPECT_EQ(frame(), held);
}

TEST_F(TrackballTest, MatrixGoesOntoTheCallersMatrixOnly) {
    dragStep(400, 400, 800, 400);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -20.0f);
    tb.tbMatrix();

    // The accumulated rotation holds no translation of the caller.
    Matrix rotation = TI::transform(tb);
    EXPECT_FLOAT_EQ(rotation[12], 0.0f);
    EXPECT_FLOAT_EQ(rotation[13], 0.0f);
    EXPECT_FLOAT_EQ(rotation[14], 0.0f);
    Vec3 expected = transformPoint(rotation, {0.0f, 0.0f, 1.0f});
    expected[2] -= 20.0f;
    expectNear(transformPoint(modelview(), {0.0f, 0.0f, 1.0f}), expected, 1e-5f);
}

TEST_F(TrackballTest, DragWithoutPressChangesNothing) {
    Vec3 last = TI::lastPosition(tb);
    Matrix before = TI::transform(tb);

    tb.tbMotion(700, 100);

    EXPECT_FALSE(TI::tracking(tb));
    EXPECT_EQ(TI::angle(tb), 0.0f);
    EXPECT_EQ(TI::axis(tb), (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(TI::lastPosition(tb), last);
    EXPECT_FALSE(frameWasAsked());
    EXPECT_EQ(frame(), before);
}

TEST_F(TrackballTest, PressAndReleaseAskForNoFrameAndLeaveTheMatrix) {
    Matrix before = TI::transform(tb);
    tb.tbMouse(0, GLUT_DOWN, 100, 100);
    EXPECT_TRUE(TI::tracking(tb));
    EXPECT_FALSE(frameWasAsked());
    tb.tbMouse(0, GLUT_UP, 700, 700);
    EXPECT_FALSE(TI::tracking(tb));
    EXPECT_FALSE(frameWasAsked());
    EXPECT_EQ(frame(), before);
}

TEST_F(TrackballTest, OtherButtonsChangeNothing) {
    const int otherButtons[] = {GLUT_MIDDLE_BUTTON, GLUT_RIGHT_BUTTON};
    for (int button : otherButtons) {
        SCOPED_TRACE(::testing::Message() << "button " << button);
        tb.tbMouse(button, GLUT_DOWN, 400, 400);
        EXPECT_FALSE(TI::tracking(tb));
        tb.tbMotion(800, 400);
        EXPECT_EQ(TI::angle(tb), 0.0f);
        EXPECT_FALSE(frameWasAsked());
    }

    // Nor do they end or restart a drag of the trackball's own button.
    dragStep(400, 400, 800, 400);
    Vec3 last = TI::lastPosition(tb);
    float angle = TI::angle(tb);
    for (int button : otherButtons) {
        tb.tbMouse(button, GLUT_DOWN, 100, 100);
        tb.tbMouse(button, GLUT_UP, 100, 100);
    }
    EXPECT_TRUE(TI::tracking(tb));
    EXPECT_EQ(TI::angle(tb), angle);
    EXPECT_EQ(TI::lastPosition(tb), last);
}

TEST_F(TrackballTest, SecondPressRestartsFromTheNewPoint) {
    dragStep(400, 400, 800, 400);
    float angle = TI::angle(tb);

    tb.tbMouse(0, GLUT_DOWN, 600, 400);

    EXPECT_TRUE(TI::tracking(tb));
    expectNear(TI::lastPosition(tb), {0.577350259f, 0.0f, 0.816496551f}, 1e-6f);
    EXPECT_EQ(TI::angle(tb), angle);
}

struct SnapCase {
    int key;
    Vec3 image; // of the model point (1, 2, 3)
};

TEST_F(TrackballTest, AxisKeysGiveThePermutations) {
    const SnapCase cases[] = {
        {'z', {1.0f, 2.0f, 3.0f}},
        {'x', {2.0f, 3.0f, 1.0f}},
        {'y', {3.0f, 1.0f, 2.0f}},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << (char)c.key);
        dragStep(400, 400, 800, 400);
        tb.tbMouse(0, GLUT_UP, 800, 400);
        frame();

        tb.tbKeyboard(c.key);

        EXPECT_TRUE(frameWasAsked());
        Matrix m = TI::transform(tb);
        for (float entry : m)
            EXPECT_TRUE(entry == 0.0f || entry == 1.0f);
        EXPECT_EQ(transformPoint(m, {1.0f, 2.0f, 3.0f}), c.image);
        EXPECT_EQ(m[15], 1.0f);
        EXPECT_EQ(frame(), m);
    }
}

TEST_F(TrackballTest, AxisKeyDuringADragKeepsTurning) {
    dragStep(400, 400, 800, 400);
    float angle = TI::angle(tb);

    tb.tbKeyboard('x');

    EXPECT_TRUE(TI::tracking(tb));
    EXPECT_EQ(TI::angle(tb), angle);
    // The next frame turns from the snapped position: the model x axis, which
    // faces the viewer, moves to the right.
    Vec3 facing = transformPoint(frame(), {1.0f, 0.0f, 0.0f});
    EXPECT_GT(facing[0], 0.5f);
    EXPECT_LT(facing[2], 0.0f);
}

TEST_F(TrackballTest, InitResetsMatrixAngleAndButton) {
    dragStep(400, 400, 800, 400);
    frame();

    tb.tbInit(GLUT_RIGHT_BUTTON);

    EXPECT_EQ(TI::angle(tb), 0.0f);
    EXPECT_EQ(frame(), (Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    tb.tbMouse(0, GLUT_UP, 800, 400);
    EXPECT_TRUE(TI::tracking(tb)) << "the left button no longer drives the trackball";
    tb.tbMouse(GLUT_RIGHT_BUTTON, GLUT_UP, 800, 400);
    EXPECT_FALSE(TI::tracking(tb));
}

TEST_F(TrackballTest, FreshTrackballIsTheIdentity) {
    CTrackball fresh;
    fresh.tbInit(0);
    EXPECT_FALSE(TI::tracking(fresh));
    EXPECT_EQ(TI::axis(fresh), (Vec3{0.0f, 0.0f, 0.0f}));
    glLoadIdentity();
    fresh.tbMatrix();
    EXPECT_EQ(modelview(), (Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

// A window of zero size must not poison the matrix with non-finite values.
TEST_F(TrackballTest, ZeroSizeGivesFiniteVectors) {
    const int sizes[][2] = {{0, 0}, {0, 600}, {600, 0}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size[0] << "x" << size[1]);
        float v[3];
        TI::pointToVector(tb, 3, 2, size[0], size[1], v);
        for (float c : v)
            EXPECT_TRUE(std::isfinite(c));
        EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0f, 1e-5f);
    }

    tb.tbReshape(0, 0);
    dragStep(0, 0, 3, 2);
    EXPECT_TRUE(std::isfinite(TI::angle(tb)));
    for (float c : TI::axis(tb))
        EXPECT_TRUE(std::isfinite(c));
    for (float entry : frame())
        EXPECT_TRUE(std::isfinite(entry));
}

} // namespace
