// The midpoint step in single precision, bit for bit.
#include "Particle.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <malloc.h>

namespace {

const float gravity = -9.8f;
const float h = (float)(10.0 / 1000.0); // the shell's 10 ms step

uint32_t bitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

void expectSameBits(const float* actual, const float* expected) {
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(bitsOf(actual[i]), bitsOf(expected[i]))
            << "component " << i << ": " << actual[i] << " instead of " << expected[i];
}

// The particle of the examples: emitted at (0, 0, 5) with velocity (0.5, -0.5, vz).
struct TestParticle {
    float X[6];
    float DX[6];
    Particle particle;

    TestParticle(float vz, float dxLast)
        : X{0.0f, 0.0f, 5.0f, 0.5f, -0.5f, vz}, DX{0.5f, -0.5f, vz, 0.0f, 0.0f, dxLast},
          particle{X, DX, 0.0f, 0.1f} {}
};

struct StepCase {
    const char* name;
    float vz;
    float dxLast; // DX[5]: feeds the half step of the third velocity component
    float expected[6];
};

// 5 + h * vz rounds differently when the multiply-add is fused.
const float awkwardVz = 3.0092001f;

TEST(MidPoint, OneStepIsRoundedToFloatAtEveryOperation) {
    const StepCase cases[] = {
        {"emitted derivative",
         3.0f,
         0.0f,
         {h * 0.5f, h * -0.5f, 5.0f + h * 3.0f, 0.5f, -0.5f, 3.0f + h * gravity}},
        {"derivative with gravity",
         3.0f,
         gravity,
         {h * 0.5f, h * -0.5f, 5.0f + h * (3.0f + 0.5f * h * gravity), 0.5f, -0.5f,
          3.0f + h * gravity}},
        {"product rounded before the sum",
         awkwardVz,
         0.0f,
         {h * 0.5f, h * -0.5f, 5.0f + h * awkwardVz, 0.5f, -0.5f, awkwardVz + h * gravity}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestParticle t(c.vz, c.dxLast);
        const float dxBefore[6] = {t.DX[0], t.DX[1], t.DX[2], t.DX[3], t.DX[4], t.DX[5]};
        midPoint(&t.particle, h);
        expectSameBits(t.X, c.expected);
        expectSameBits(t.DX, dxBefore);
        EXPECT_EQ(t.particle.X, t.X);
        EXPECT_EQ(t.particle.DX, t.DX);
        EXPECT_EQ(bitsOf(t.particle.time), bitsOf(h));
        EXPECT_EQ(t.particle.radius, 0.1f);
    }
}

TEST(MidPoint, FallsBelowTheGroundOnTheExpectedStep) {
    const struct {
        float vz;
        int stepBelowGround;
    } cases[] = {{3.0f, 137}, {3.2f, 140}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vz);
        TestParticle t(c.vz, 0.0f);
        int step = 0;
        while (t.X[2] >= 0.0f && step < 1000) {
            midPoint(&t.particle, h);
            step++;
        }
        EXPECT_EQ(step, c.stepBelowGround);
    }
}

TEST(Evaluate, GivesANewDerivativeWhateverTheTime) {
    float state[6] = {1.0f, 2.0f, 3.0f, 0.25f, -4.5f, 7.0f};
    const float expected[6] = {0.25f, -4.5f, 7.0f, 0.0f, 0.0f, gravity};
    float* previous = nullptr;
    for (float time : {0.0f, 0.005f, -3.0f, 1e30f, NAN}) {
        SCOPED_TRACE(time);
        float* derivative = evaluate(time, state);
        expectSameBits(derivative, expected);
        EXPECT_NE(derivative, state);
        delete[] previous; // each result is the caller's own array
        previous = derivative;
    }
    delete[] previous;
}

TEST(MidPoint, AMillionStepsLeaveNoMemoryBehind) {
    TestParticle t(3.0f, 0.0f);
    midPoint(&t.particle, h); // let the allocator settle on its first block
    size_t before = mallinfo2().uordblks;
    for (int n = 0; n < 1000000; n++)
        midPoint(&t.particle, 0.0f);
    EXPECT_EQ(mallinfo2().uordblks, before);
}

} // namespace
