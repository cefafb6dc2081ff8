#include "GLTest.h"
#include "Inspector.h"
#include "Redisplay.h"
#include "main.h"
#include "shaderdev.h"

#include <GL/freeglut_ext.h>
#include <GL/glu.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

struct TrackballInspector {
    static std::array<float, 16> transform(const CTrackball& tb) {
        std::array<float, 16> m;
        for (int i = 0; i < 16; i++)
            m[i] = tb.tb_transform[i / 4][i % 4];
        return m;
    }
    static bool tracking(const CTrackball& tb) { return tb.tb_tracking; }
    static float angle(const CTrackball& tb) { return tb.tb_angle; }
    static GLuint width(const CTrackball& tb) { return tb.tb_width; }
    static GLuint height(const CTrackball& tb) { return tb.tb_height; }
};

namespace {

using Matrix = std::array<float, 16>;

Matrix currentMatrix(GLenum which) {
    Matrix m;
    glGetFloatv(which, m.data());
    return m;
}

GLint matrixMode() {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    return mode;
}

// What the projection rebuild must leave: identity, then
// gluPerspective(fov, aspect, 5, 55).
Matrix perspective(double fovDegrees, double aspect) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(fovDegrees, aspect, 5.0, 55.0);
    Matrix m = currentMatrix(GL_PROJECTION_MATRIX);
    glPopMatrix();
    return m;
}

// Puts something in the projection that no rebuild leaves, and selects the
// modelview, so that a rebuild has to select the projection itself.
void spoilProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(3.0f, 3.0f, 3.0f);
    glMatrixMode(GL_MODELVIEW);
}

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fov = 45.0f;
        aRatio = 1.0f;
        framecount = 0;
        currentFPS = 0.0f;
        oldTime = CFAbsoluteTimeGetCurrent();
        lightRot = false;
        lightRotPos = 0.0f;
        const float light[4] = {4.0f, 0.0f, 5.0f, 1.0f};
        std::copy(light, light + 4, ltPosition);
        animatePS = false;
        trackball.tbInit(0);
        trackball.tbReshape(800, 800);
        glViewport(0, 0, testWindowSize, testWindowSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        projectionSelected = false; // as a frame leaves it
        glLoadIdentity();
        watchFrames();
    }
};

// ---- Frame-rate meter ----

struct FeedbackVertex {
    float x, y; // overlay units: x to the right, y down
    std::array<float, 4> colour;
};

struct Overlay {
    std::vector<std::array<FeedbackVertex, 2>> lines;
    std::vector<std::vector<FeedbackVertex>> polygons;
    bool linesFirst = true; // no line came after a polygon
};

// Runs drawFPS in feedback mode and returns what reached the rasteriser.
Overlay captureOverlay() {
    // One window unit per overlay unit; window y runs upwards.
    glViewport(0, 0, 200, 200);
    std::vector<GLfloat> buffer(4096);
    glFeedbackBuffer((GLsizei)buffer.size(), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    drawFPS();
    GLint used = glRenderMode(GL_RENDER);
    glViewport(0, 0, testWindowSize, testWindowSize);

    Overlay overlay;
    int i = 0;
    auto vertex = [&]() {
        FeedbackVertex v{buffer[i],
                         200.0f - buffer[i + 1],
                         {buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6]}};
        i += 7;
        return v;
    };
    while (i < used) {
        GLenum token = (GLenum)buffer[i++];
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            FeedbackVertex a = vertex();
            overlay.lines.push_back({a, vertex()});
            overlay.linesFirst = overlay.linesFirst && overlay.polygons.empty();
        } else if (token == GL_POLYGON_TOKEN) {
            int count = (int)buffer[i++];
            std::vector<FeedbackVertex> polygon;
            for (int k = 0; k < count; k++)
                polygon.push_back(vertex());
            overlay.polygons.push_back(polygon);
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
    }
    return overlay;
}

const std::array<float, 4> white = {1.0f, 1.0f, 1.0f, 1.0f};
const std::array<float, 4> red = {1.0f, 0.0f, 0.0f, 1.0f};

TEST_F(ShellTest, MeterOutlineIsAWhiteLoop) {
    Overlay overlay = captureOverlay();

    const float corners[4][2] = {{10, 10}, {20, 10}, {20, 190}, {10, 190}};
    ASSERT_EQ(overlay.lines.size(), 4u);
    for (int k = 0; k < 4; k++) {
        const auto& line = overlay.lines[k];
        EXPECT_NEAR(line[0].x, corners[k][0], 1e-3f);
        EXPECT_NEAR(line[0].y, corners[k][1], 1e-3f);
        EXPECT_NEAR(line[1].x, corners[(k + 1) % 4][0], 1e-3f);
        EXPECT_NEAR(line[1].y, corners[(k + 1) % 4][1], 1e-3f);
        EXPECT_EQ(line[0].colour, white);
    }
    EXPECT_TRUE(overlay.linesFirst) << "the bar is drawn over the outline";
}

struct BarCase {
    float fps;
    int len;
};

TEST_F(ShellTest, BarLengthFollowsTheFrameRate) {
    const BarCase cases[] = {
        {0.0f, 0},     {30.0f, 53},   {50.0f, 89},   {60.0f, 106},   {99.9f, 177},
        {99.99f, 177}, {100.0f, 178}, {100.5f, 178}, {1000.0f, 178}, {0.5f, 0},
        {0.6f, 1},     {33.33f, 59},  {75.0f, 133},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fps << " frames per second");
        currentFPS = c.fps;
        oldTime = CFAbsoluteTimeGetCurrent(); // no interval closes here

        Overlay overlay = captureOverlay();

        float top = 189.0f - c.len;
        for (const auto& polygon : overlay.polygons) {
            for (const FeedbackVertex& v : polygon) {
                EXPECT_EQ(v.colour, red);
                EXPECT_TRUE(std::fabs(v.x - 11.0f) < 1e-3f || std::fabs(v.x - 19.0f) < 1e-3f)
                    << v.x;
                EXPECT_TRUE(std::fabs(v.y - top) < 1e-3f || std::fabs(v.y - 189.0f) < 1e-3f) << v.y;
            }
        }
        if (c.len > 0) {
            // The strip's two triangles reach up to the bar's top.
            ASSERT_EQ(overlay.polygons.size(), 2u);
            float highest = 189.0f;
            for (const auto& polygon : overlay.polygons)
                for (const FeedbackVertex& v : polygon)
                    highest = std::min(highest, v.y);
            EXPECT_NEAR(highest, top, 1e-3f);
        }
    }
}

TEST_F(ShellTest, MeterRestoresMatricesAndLeavesDepthOnAndRed) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -1.0, 1.0, 2.0, 30.0);
    Matrix projection = currentMatrix(GL_PROJECTION_MATRIX);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, -3.0f);
    Matrix modelview = currentMatrix(GL_MODELVIEW_MATRIX);
    glDisable(GL_DEPTH_TEST);
    currentFPS = 60.0f;

    drawFPS();

    EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), projection);
    EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), modelview);
    EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    std::array<float, 4> colour;
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    EXPECT_EQ(colour, red);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// Intervals that must stay open begin an hour ahead: however slowly a loaded
// machine draws the frames, none of them closes such an interval.
const double hour = 3600.0;

TEST_F(ShellTest, ClosingFrameIsCountedInNeitherInterval) {
    oldTime = CFAbsoluteTimeGetCurrent() + hour;
    for (int k = 0; k < 5; k++)
        drawFPS();
    EXPECT_EQ(framecount, 5);
    EXPECT_EQ(currentFPS, 0.0f);

    // Pretend the interval began 1.5 s ago; the next frame closes it.
    CFAbsoluteTime begin = CFAbsoluteTimeGetCurrent() - 1.5;
    oldTime = begin;
    CFAbsoluteTime before = CFAbsoluteTimeGetCurrent();
    drawFPS();
    CFAbsoluteTime after = CFAbsoluteTimeGetCurrent();

    EXPECT_EQ(framecount, 0);
    // The new interval begins at the closing frame's reading.
    EXPECT_GE(oldTime, before);
    EXPECT_LE(oldTime, after);
    EXPECT_EQ(currentFPS, (float)(5.0 / (oldTime - begin))) << "5 frames, not 6";

    float shown = currentFPS;
    oldTime = CFAbsoluteTimeGetCurrent() + hour;
    drawFPS();
    EXPECT_EQ(framecount, 1);
    EXPECT_EQ(currentFPS, shown);
}

TEST_F(ShellTest, IntervalUnderASecondStaysOpen) {
    CFAbsoluteTime begin = CFAbsoluteTimeGetCurrent() - 0.5;
    oldTime = begin;
    framecount = 40;
    currentFPS = 25.0f;

    drawFPS();

    EXPECT_EQ(framecount, 41);
    EXPECT_EQ(oldTime, begin);
    EXPECT_EQ(currentFPS, 25.0f);
}

TEST_F(ShellTest, FramesMoreThanASecondApartShowZero) {
    currentFPS = 50.0f;
    framecount = 0;
    oldTime = CFAbsoluteTimeGetCurrent() - 1.2;

    drawFPS();

    EXPECT_EQ(currentFPS, 0.0f);
    EXPECT_EQ(framecount, 0);
}

// ---- Keys ----

TEST_F(ShellTest, ZoomOutStopsAtExactly150) {
    aRatio = 2.0f;
    for (int press = 1; press <= 25; press++) {
        SCOPED_TRACE(::testing::Message() << "press " << press);
        spoilProjection();

        handleKeyboardEvent('-', 400, 400);

        float expected = std::min(45.0f + 5.0f * press, 150.0f);
        EXPECT_EQ(fov, expected);
        EXPECT_EQ(matrixMode(), GL_PROJECTION);
        EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), perspective(expected, 2.0));
        EXPECT_TRUE(frameWasAsked());
        EXPECT_EQ(fov == 150.0f, press >= 21) << "21 presses reach the limit";
    }
    // At 150 degrees the projection scales y by cot(75 degrees).
    EXPECT_NEAR(currentMatrix(GL_PROJECTION_MATRIX)[5], 0.267949192f, 1e-6f);
}

TEST_F(ShellTest, ZoomInStopsAtExactly0) {
    for (int press = 1; press <= 12; press++) {
        SCOPED_TRACE(::testing::Message() << "press " << press);
        spoilProjection();

        handleKeyboardEvent('=', 0, 0);

        float expected = std::max(45.0f - 5.0f * press, 0.0f);
        EXPECT_EQ(fov, expected);
        EXPECT_EQ(matrixMode(), GL_PROJECTION);
        EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), perspective(expected, 1.0));
        EXPECT_TRUE(frameWasAsked());
        EXPECT_EQ(fov == 0.0f, press >= 9) << "9 presses reach the limit";
    }
}

TEST_F(ShellTest, ToggleKeysFlipAndRestore) {
    handleKeyboardEvent('a', 0, 0);
    EXPECT_TRUE(animatePS);
    EXPECT_TRUE(frameWasAsked());
    handleKeyboardEvent('a', 0, 0);
    EXPECT_FALSE(animatePS);

    handleKeyboardEvent('l', 0, 0);
    EXPECT_TRUE(lightRot);
    EXPECT_TRUE(frameWasAsked());
    handleKeyboardEvent('l', 0, 0);
    EXPECT_FALSE(lightRot);
    EXPECT_FALSE(animatePS);
}

TEST_F(ShellTest, KeysReachTheirTargets) {
    const std::pair<unsigned char, int> methods[] = {{'w', 2}, {'e', 3}, {'q', 1}};
    for (const auto& m : methods) {
        handleKeyboardEvent(m.first, 0, 0);
        EXPECT_EQ(ParticleSystemInspector::drawMethod(pSystem), m.second) << m.first;
        EXPECT_TRUE(frameWasAsked());
    }

    for (unsigned char key = '1'; key <= '8'; key++) {
        handleKeyboardEvent(key, 0, 0);
        EXPECT_EQ(selectedShader, key - '1') << key;
    }
    handleKeyboardEvent('0', 0, 0);
    EXPECT_EQ(selectedTex, 1);
    handleKeyboardEvent('9', 0, 0);
    EXPECT_EQ(selectedTex, 0);
    EXPECT_TRUE(frameWasAsked());

    // x makes the model x axis face the viewer.
    handleKeyboardEvent('x', 0, 0);
    Matrix snapped = TrackballInspector::transform(trackball);
    EXPECT_EQ(snapped[2], 1.0f);
    EXPECT_EQ(snapped[4], 1.0f);
    EXPECT_EQ(snapped[9], 1.0f);
    EXPECT_TRUE(frameWasAsked());
}

// Everything the keys may change, to show that a key changed none of it.
struct ShellState {
    float fov, aRatio, lightRotPos;
    bool animatePS, lightRot;
    std::array<float, 4> light;
    Matrix projection, modelview, trackball;
    GLint mode;
    int drawMethod, selectedShader, selectedTex;

    bool operator==(const ShellState& o) const {
        return fov == o.fov && aRatio == o.aRatio && lightRotPos == o.lightRotPos &&
               animatePS == o.animatePS && lightRot == o.lightRot && light == o.light &&
               projection == o.projection && modelview == o.modelview && trackball == o.trackball &&
               mode == o.mode && drawMethod == o.drawMethod && selectedShader == o.selectedShader &&
               selectedTex == o.selectedTex;
    }
};

ShellState shellState() {
    return {fov,
            aRatio,
            lightRotPos,
            animatePS,
            lightRot,
            {ltPosition[0], ltPosition[1], ltPosition[2], ltPosition[3]},
            currentMatrix(GL_PROJECTION_MATRIX),
            currentMatrix(GL_MODELVIEW_MATRIX),
            TrackballInspector::transform(trackball),
            matrixMode(),
            ParticleSystemInspector::drawMethod(pSystem),
            selectedShader,
            selectedTex};
}

TEST_F(ShellTest, KeysOutsideTheTableOnlyAskForAFrame) {
    const unsigned char keys[] = {'A', 'L', 'Q', 'W', 'E', 'X', 'Y', 'Z', '+', '_', ' ',
                                  27,  127, 200, 255, ',', '{', '/', ':', 'b', 'm', 0};
    for (unsigned char key : keys) {
        SCOPED_TRACE(::testing::Message() << "key code " << (int)key);
        ShellState before = shellState();

        handleKeyboardEvent(key, 17, 23);

        EXPECT_TRUE(shellState() == before);
        EXPECT_TRUE(frameWasAsked());
    }
}

TEST_F(ShellTest, MouseGoesToTheTrackballUnchanged) {
    handleMouseClick(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 400);
    EXPECT_TRUE(TrackballInspector::tracking(trackball));
    EXPECT_FALSE(frameWasAsked());

    // Only the trackball asks for a frame, for each drag step.
    handleMouseMotion(800, 400);
    EXPECT_NEAR(TrackballInspector::angle(trackball), 90.0 * std::sqrt(2.0), 1e-4);
    EXPECT_TRUE(frameWasAsked());

    handleMouseClick(GLUT_RIGHT_BUTTON, GLUT_UP, 400, 400);
    EXPECT_TRUE(TrackballInspector::tracking(trackball));
    handleMouseClick(GLUT_LEFT_BUTTON, GLUT_UP, 800, 400);
    EXPECT_FALSE(TrackballInspector::tracking(trackball));
    EXPECT_EQ(TrackballInspector::angle(trackball), 0.0f);
    EXPECT_FALSE(frameWasAsked());
}

// ---- Reshape ----

TEST_F(ShellTest, ReshapeSetsViewportAspectAndProjection) {
    fov = 60.0f;
    spoilProjection();

    reshape(1000, 500);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 1000);
    EXPECT_EQ(viewport[3], 500);
    EXPECT_EQ(aRatio, 2.0f);
    EXPECT_EQ(fov, 60.0f);
    EXPECT_EQ(TrackballInspector::width(trackball), 1000u);
    EXPECT_EQ(TrackballInspector::height(trackball), 500u);
    EXPECT_EQ(matrixMode(), GL_PROJECTION);
    EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), perspective(60.0, 2.0));

    reshape(800, 600);
    EXPECT_EQ(aRatio, 800.0f / 600.0f);
}

// A minimised window reports a height of 0; the aspect must stay finite.
TEST_F(ShellTest, ReshapeToHeightZeroKeepsTheProjectionFinite) {
    reshape(640, 0);

    EXPECT_EQ(aRatio, 640.0f);
    for (float entry : currentMatrix(GL_PROJECTION_MATRIX))
        EXPECT_TRUE(std::isfinite(entry));
    EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), perspective(45.0, 640.0));
}

// ---- Timer tick ----

TEST_F(ShellTest, TickWithoutOrbitLeavesTheLight) {
    float eyeLight[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, eyeLight);

    animate(0);

    EXPECT_EQ(lightRotPos, 0.0f);
    EXPECT_EQ((std::array<float, 4>{ltPosition[0], ltPosition[1], ltPosition[2], ltPosition[3]}),
              (std::array<float, 4>{4.0f, 0.0f, 5.0f, 1.0f}));
    float after[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, after);
    EXPECT_TRUE(std::equal(after, after + 4, eyeLight));
    EXPECT_TRUE(frameWasAsked());
}

TEST_F(ShellTest, FirstOrbitTickMovesTheLightInEyeSpace) {
    lightRot = true;
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -20.0f); // the camera a frame leaves behind
    Matrix camera = currentMatrix(GL_MODELVIEW_MATRIX);

    animate(0);

    EXPECT_EQ(lightRotPos, 0.01f);
    EXPECT_FLOAT_EQ(ltPosition[0], 3.99979997f);
    EXPECT_FLOAT_EQ(ltPosition[1], 0.0399993323f);
    EXPECT_EQ(ltPosition[2], 5.0f);
    EXPECT_EQ(ltPosition[3], 1.0f);
    // Given under the identity: GL's eye-space position is ltPosition itself.
    float eyeLight[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, eyeLight);
    EXPECT_TRUE(std::equal(eyeLight, eyeLight + 4, ltPosition));
    EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), camera);
    EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    EXPECT_TRUE(frameWasAsked());
}

struct ProjectionChange {
    const char* name;
    void (*change)();
    float fov, aspect; // what the projection is rebuilt with
};

// A zoom key or a resize leaves the projection selected until the next frame;
// a tick in between must still give the light in eye space, and leave the
// projection selected.
TEST_F(ShellTest, OrbitTickAfterAProjectionChangeMovesTheLightInEyeSpace) {
    const ProjectionChange cases[] = {
        {"zoom out", [] { handleKeyboardEvent('-', 0, 0); }, 50.0f, 1.0f},
        {"zoom in", [] { handleKeyboardEvent('=', 0, 0); }, 40.0f, 1.0f},
        {"reshape", [] { reshape(640, 320); }, 45.0f, 2.0f},
    };
    for (const ProjectionChange& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        lightRot = true;
        glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
        glTranslatef(0.0f, 0.0f, -20.0f); // the camera the last frame left
        Matrix camera = currentMatrix(GL_MODELVIEW_MATRIX);

        c.change();
        ASSERT_EQ(matrixMode(), GL_PROJECTION);
        animate(0);

        float eyeLight[4];
        glGetLightfv(GL_LIGHT0, GL_POSITION, eyeLight);
        EXPECT_EQ((std::array<float, 4>{eyeLight[0], eyeLight[1], eyeLight[2], eyeLight[3]}),
                  (std::array<float, 4>{ltPosition[0], ltPosition[1], 5.0f, 1.0f}));
        EXPECT_EQ(ltPosition[0], (float)(4.0 * std::cos((double)0.01f)));
        EXPECT_EQ(matrixMode(), GL_PROJECTION);
        EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), camera);
        EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), perspective(c.fov, c.aspect));
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
    glViewport(0, 0, testWindowSize, testWindowSize);
}

TEST_F(ShellTest, OrbitCirclesCounterClockwiseIn629Ticks) {
    lightRot = true;
    int circle = 0;
    for (int tick = 1; tick <= 700 && circle == 0; tick++) {
        float x = ltPosition[0], y = ltPosition[1], before = lightRotPos;
        animate(tick);
        ASSERT_NEAR(std::hypot(ltPosition[0], ltPosition[1]), 4.0, 1e-5);
        ASSERT_EQ(ltPosition[2], 5.0f);
        ASSERT_GT(x * ltPosition[1] - y * ltPosition[0], 0.0f) << "tick " << tick;
        if (lightRotPos < before)
            circle = tick;
    }
    EXPECT_EQ(circle, 629);
    // Each sum is formed in double and rounded to float; the full turn that
    // the 629th reaches is taken off, which leaves the position where it was.
    EXPECT_EQ(lightRotPos, (float)(6.29004908f - 2.0 * M_PI));
    EXPECT_NEAR(ltPosition[0], 4.0 * std::cos(6.29004908), 1e-6);
    EXPECT_NEAR(ltPosition[1], 4.0 * std::sin(6.29004908), 1e-6);

    // Off again: the light stays; on again: it goes on from where it stood.
    float stood = lightRotPos;
    lightRot = false;
    animate(0);
    EXPECT_EQ(lightRotPos, stood);
    lightRot = true;
    animate(0);
    EXPECT_EQ(lightRotPos, (float)(stood + 0.01));
}

TEST_F(ShellTest, OrbitAngleStaysWithinOneTurnOverManyTurns) {
    // A float angle that grew for ever would stop taking the 0.01 step at
    // 2^18, after about 64 hours of orbit.
    lightRot = true;
    for (int i = 0; i < 20000; i++) {
        float before = lightRotPos;
        tick();
        ASSERT_GE(lightRotPos, 0.0f);
        ASSERT_LT(lightRotPos, 2.0 * M_PI);
        ASSERT_NE(lightRotPos, before) << "tick " << i;
    }
}

// Every slot's state and size, to tell whether a tick touched the rain.
std::vector<float> rainState() {
    std::vector<float> state;
    state.reserve(numberOfSlots * 7);
    for (int i = 0; i < numberOfSlots; i++) {
        const Particle& p = ParticleSystemInspector::slot(pSystem, i);
        state.insert(state.end(), p.X, p.X + 6);
        state.push_back(p.radius);
    }
    return state;
}

TEST_F(ShellTest, TickAdvancesTheRainOnlyWhenAnimated) {
    static bool rainReady = false;
    if (!rainReady) {
        pSystem.init();
        rainReady = true;
    }
    // A first tick, so that there are particles to move.
    animatePS = true;
    animate(0);
    std::vector<float> before = rainState();
    int liveBefore = ParticleSystemInspector::liveCount(pSystem);
    double timeBefore = ParticleSystemInspector::systemTime(pSystem);
    ASSERT_GT(liveBefore, 0);

    animate(0);
    EXPECT_EQ(ParticleSystemInspector::systemTime(pSystem), timeBefore + 10.0);
    EXPECT_GT(ParticleSystemInspector::liveCount(pSystem), liveBefore) << "nothing emitted";
    std::vector<float> after = rainState();
    int unmoved = 0;
    for (int i = 0; i < numberOfSlots; i++) {
        const float* was = &before[i * 7];
        const float* now = &after[i * 7];
        if (was[6] != 0.0f && std::equal(was, was + 3, now))
            unmoved++;
    }
    EXPECT_EQ(unmoved, 0) << "of " << liveBefore << " falling particles";

    animatePS = false;
    animate(0);
    EXPECT_EQ(ParticleSystemInspector::systemTime(pSystem), timeBefore + 10.0);
    EXPECT_TRUE(rainState() == after) << "the frozen rain changed";
    EXPECT_TRUE(frameWasAsked());
}

TEST_F(ShellTest, TickArmsTheNextTick) {
    lightRot = true;
    animate(0);
    ASSERT_EQ(lightRotPos, 0.01f);

    // Only the timer that the tick armed can turn the light further. The
    // event loop needs a display callback for the fixture window.
    glutDisplayFunc([] {});
    for (int i = 0; i < 200 && lightRotPos == 0.01f; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        glutMainLoopEvent();
    }
    EXPECT_GT(lightRotPos, 0.01f);
}

// ---- Clock ----

TEST(Clock, CountsSecondsForward) {
    CFAbsoluteTime first = CFAbsoluteTimeGetCurrent();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    CFAbsoluteTime second = CFAbsoluteTimeGetCurrent();
    EXPECT_GE(second - first, 0.02);
    EXPECT_LT(second - first, 10.0) << "seconds, not milliseconds";
}

} // namespace
