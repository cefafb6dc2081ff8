#include "Particle.h"

// The generator's state words are exact 32-bit words, so every product and
// left shift wraps at 2^32 whatever the width of unsigned long.
static const int stateSize = 624;
static const int twistOffset = 397;
static const int neverSeeded = stateSize + 1;
static const uint32_t upperMask = 0x80000000u;
static const uint32_t lowerMask = 0x7fffffffu;
static const uint32_t matrixTerm = 0x9908b0dfu;
static const uint32_t temperingMaskB = 0x9d2c5680u;
static const uint32_t temperingMaskC = 0xefc60000u;
static const uint32_t seedMultiplier = 69069u;
static const uint32_t defaultSeed = 4357u;
static const double toUnitInterval = 2.3283064370807974e-10; // 1 / (2^32 - 1)

static uint32_t mt[stateSize];
static int mti = neverSeeded;

static const float GRAVITY = -9.8f;

void sgenrand(uint32_t seed) {
    mt[0] = seed;
    for (mti = 1; mti < stateSize; mti++)
        mt[mti] = seedMultiplier * mt[mti - 1];
}

// Renews all words in place, in ascending order.
static void regenerate() {
    static const uint32_t mag01[2] = {0x0u, matrixTerm};
    uint32_t y;
    int k;
    for (k = 0; k < stateSize - twistOffset; k++) {
        y = (mt[k] & upperMask) | (mt[k + 1] & lowerMask);
        mt[k] = mt[k + twistOffset] ^ (y >> 1) ^ mag01[y & 0x1u];
    }
    for (; k < stateSize - 1; k++) {
        y = (mt[k] & upperMask) | (mt[k + 1] & lowerMask);
        mt[k] = mt[k + (twistOffset - stateSize)] ^ (y >> 1) ^ mag01[y & 0x1u];
    }
    y = (mt[stateSize - 1] & upperMask) | (mt[0] & lowerMask);
    mt[stateSize - 1] = mt[twistOffset - 1] ^ (y >> 1) ^ mag01[y & 0x1u];
    mti = 0;
}

uint32_t genrand() {
    if (mti >= stateSize) {
        if (mti == neverSeeded)
            sgenrand(defaultSeed);
        regenerate();
    }
    uint32_t y = mt[mti++];
    y ^= y >> 11;
    y ^= (y << 7) & temperingMaskB;
    y ^= (y << 15) & temperingMaskC;
    y ^= y >> 18;
    return y;
}

double genrand2() {
    return (double)genrand() * toUnitInterval;
}

float* evaluate(float /*time*/, float* tempX) {
    float* newdxdt = new float[6];
    newdxdt[0] = tempX[3];
    newdxdt[1] = tempX[4];
    newdxdt[2] = tempX[5];
    newdxdt[3] = 0.0f;
    newdxdt[4] = 0.0f;
    newdxdt[5] = GRAVITY;
    return newdxdt;
}

// Single precision throughout, products before sums; the half step uses the
// derivative stored at emission, not a fresh one.
void midPoint(Particle* toSolve, float timestep) {
    float* oldX = toSolve->X;
    float* dxdt = toSolve->DX;
    float newX[6];
    float tempX[6];
    float halfTimestep = 0.5f * timestep;
    for (int i = 0; i < 6; i++)
        tempX[i] = oldX[i] + dxdt[i] * halfTimestep;
    float* tempdxdt = evaluate(toSolve->time + halfTimestep, tempX);
    for (int i = 0; i < 6; i++)
        newX[i] = oldX[i] + tempdxdt[i] * timestep;
    for (int i = 0; i < 6; i++)
        oldX[i] = newX[i];
    toSolve->time += timestep;
    delete[] tempdxdt;
}
