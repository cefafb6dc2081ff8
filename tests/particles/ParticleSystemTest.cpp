// The ring of slots: emission, stepping and retirement, in a real GL context
// (init registers the particle texture).
#include "GLTest.h"
#include "Inspector.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <vector>

namespace {

using I = ParticleSystemInspector;

const float h = (float)(10.0 / 1000.0);
const int emittedPerUpdate = 100;

// A system initialised for one test, with the generator's sequence restarted.
struct Rain {
    ParticleSystem system;
    Rain() {
        sgenrand(4357u);
        system.init();
    }
    ~Rain() { I::release(system, true); }
    void updates(int n, double time = 10.0) {
        for (int k = 0; k < n; k++)
            system.update(time);
    }
    Particle& slot(int i) { return I::slot(system, i); }
};

bool live(const Particle& p) {
    return p.radius != 0.0f;
}

// The standard library's MT19937 holding the 1998 generator's state after
// sgenrand(4357): an independent source of the same draws.
std::mt19937 referenceGenerator() {
    std::stringstream words;
    uint32_t word = 4357u;
    for (int k = 0; k < 624; k++) {
        words << word << ' ';
        word = 69069u * word;
    }
    words << 624;
    std::mt19937 reference;
    words >> reference;
    return reference;
}

TEST(ParticleSystem, StartsWithMethodOneAtSlotZero) {
    ParticleSystem s;
    EXPECT_EQ(I::drawMethod(s), 1);
    EXPECT_EQ(I::posArrayIndex(s), 0);
    EXPECT_EQ(I::systemTime(s), 0.0);
    I::release(s, false);
}

TEST(ParticleSystem, InitFreesEverySlotWithItsOwnArrays) {
    Rain rain;
    std::vector<const float*> arrays;
    for (int i = 0; i < numberOfSlots; i++) {
        Particle& p = rain.slot(i);
        ASSERT_FALSE(live(p)) << "slot " << i;
        ASSERT_EQ(p.time, 0.0f);
        for (int k = 0; k < 6; k++) {
            ASSERT_EQ(p.X[k], 0.0f);
            ASSERT_EQ(p.DX[k], 0.0f);
        }
        arrays.push_back(p.X);
        arrays.push_back(p.DX);
    }
    std::sort(arrays.begin(), arrays.end());
    for (size_t n = 1; n < arrays.size(); n++)
        ASSERT_GE(arrays[n] - arrays[n - 1], 6) << "two slots' arrays overlap";
}

TEST(ParticleSystem, FirstUpdateEmitsAHundredThatHaveTakenOneStep) {
    Rain rain;
    rain.system.update(10.0);
    EXPECT_EQ(I::posArrayIndex(rain.system), 100);
    EXPECT_EQ(I::systemTime(rain.system), 10.0);
    EXPECT_EQ(I::liveCount(rain.system), emittedPerUpdate);

    // Each emission draws x, y, then z, in double precision rounded once.
    std::mt19937 reference = referenceGenerator();
    const double scale = 2.3283064370807974e-10;
    for (int i = 0; i < emittedPerUpdate; i++) {
        SCOPED_TRACE(i);
        const Particle& p = rain.slot(i);
        const float v[3] = {(float)((double)reference() * scale * 2.0 * 2.0 - 2.0),
                            (float)((double)reference() * scale * 2.0 * 2.0 - 2.0),
                            (float)(3.0 + 0.1 * ((double)reference() * scale) * 2.0)};
        EXPECT_EQ(p.radius, 0.1f);
        EXPECT_EQ(p.time, h);
        const float dx[6] = {v[0], v[1], v[2], 0.0f, 0.0f, 0.0f};
        EXPECT_EQ(std::memcmp(p.DX, dx, sizeof dx), 0);
        const float x[6] = {h * v[0], h * v[1], 5.0f + h * v[2], v[0], v[1], v[2] + h * -9.8f};
        EXPECT_EQ(std::memcmp(p.X, x, sizeof x), 0);
    }
}

TEST(ParticleSystem, StepLengthIsTheTimeInSecondsRoundedOnce) {
    // 16.7 and 0.1 round differently when divided in single precision.
    for (double time : {10.0, 16.7, 0.1}) {
        SCOPED_TRACE(time);
        Rain rain;
        rain.system.update(time);
        EXPECT_EQ(rain.slot(0).time, (float)(time / 1000.0));
        EXPECT_EQ(I::systemTime(rain.system), time);
    }
}

TEST(ParticleSystem, FirstParticleRetiresInItsHundredAndThirtyNinthUpdate) {
    Rain rain;
    rain.system.update(10.0);
    const Particle& first = rain.slot(0);
    EXPECT_NEAR(first.DX[0], 1.27, 0.01);
    EXPECT_NEAR(first.DX[1], 2.00, 0.01);
    EXPECT_NEAR(first.DX[2], 3.10, 0.01);
    rain.updates(137);
    EXPECT_TRUE(live(first)) << "after 138 updates";
    rain.updates(1);
    EXPECT_FALSE(live(first)) << "after 139 updates";
}

TEST(ParticleSystem, EmissionWrapsAroundTheRing) {
    Rain rain;
    rain.updates(999);
    EXPECT_EQ(I::posArrayIndex(rain.system), 99900);
    rain.updates(1);
    EXPECT_EQ(I::posArrayIndex(rain.system), 0);
    for (int i = 99900; i < numberOfSlots; i++)
        ASSERT_EQ(rain.slot(i).time, h) << "slot " << i;
    rain.updates(1);
    EXPECT_EQ(I::posArrayIndex(rain.system), 100);
    for (int i = 0; i < emittedPerUpdate; i++)
        ASSERT_EQ(rain.slot(i).time, h) << "slot " << i;
    EXPECT_EQ(I::systemTime(rain.system), 10010.0);
}

TEST(ParticleSystem, LiveCountSettlesNearThirteenThousandSevenHundredFifty) {
    Rain rain;
    rain.updates(140);
    for (int n = 140; n < 400; n++) {
        int count = I::liveCount(rain.system);
        ASSERT_GE(count, 13700) << "after " << n << " updates";
        ASSERT_LE(count, 13800) << "after " << n << " updates";
        rain.system.update(10.0);
    }
}

TEST(ParticleSystem, UpdateOfZeroEmitsButMovesAndRetiresNobody) {
    Rain rain;
    rain.updates(150);
    std::vector<float> before;
    for (int i = 0; i < numberOfSlots; i++) {
        const Particle& p = rain.slot(i);
        before.insert(before.end(), {p.X[0], p.X[1], p.X[2], p.time, p.radius});
    }
    const int liveBefore = I::liveCount(rain.system);

    rain.system.update(0.0);
    EXPECT_EQ(I::liveCount(rain.system), liveBefore + emittedPerUpdate);
    EXPECT_EQ(I::systemTime(rain.system), 1500.0);
    for (int i = 0; i < numberOfSlots; i++) {
        if (i >= 15000 && i < 15000 + emittedPerUpdate)
            continue; // the new ones, at the emission point
        const Particle& p = rain.slot(i);
        const float* b = &before[5 * i];
        ASSERT_TRUE(p.X[0] == b[0] && p.X[1] == b[1] && p.X[2] == b[2] && p.time == b[3] &&
                    p.radius == b[4])
            << "slot " << i;
    }
}

TEST(ParticleSystem, RetiresOnlyStrictlyBelowTheGround) {
    const struct {
        float state[6];
        bool staysLive;
    } cases[] = {
        {{1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}, true},   // exactly on the ground
        {{1.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f}, false}, // just below after the step
        {{0.0f, 0.0f, -50.0f, 0.0f, 0.0f, 1.0f}, false},
    };
    Rain rain;
    for (int c = 0; c < 3; c++)
        I::place(rain.system, 5000 + c, cases[c].state);
    rain.system.update(10.0);
    for (int c = 0; c < 3; c++)
        EXPECT_EQ(live(rain.slot(5000 + c)), cases[c].staysLive) << "case " << c;
}

TEST(ParticleSystem, DrawMethodDoesNotChangeTheUpdate) {
    Rain usual;
    usual.updates(150);
    // Each real method draws the rain three times as it builds up; 7 draws nothing.
    for (int method : {1, 2, 3, 7}) {
        Rain other;
        other.system.setDrawMethod(method);
        EXPECT_EQ(I::drawMethod(other.system), method);
        for (int n = 1; n <= 150; n++) {
            other.system.update(10.0);
            if (n % 50 == 0)
                other.system.draw();
        }
        glFinish();
        ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "method " << method;
        for (int i = 0; i < numberOfSlots; i++) {
            const Particle& a = usual.slot(i);
            const Particle& b = other.slot(i);
            ASSERT_TRUE(std::memcmp(a.X, b.X, 6 * sizeof(float)) == 0 && a.time == b.time &&
                        a.radius == b.radius)
                << "method " << method << ", slot " << i;
        }
    }
}

} // namespace
