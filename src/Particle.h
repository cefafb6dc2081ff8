// Random numbers and the particle integrator of the rain.
#pragma once

#include <cstdint>

// MT19937 in its 1998 form: seeded by the multiplier 69069, 4357 by default.
void sgenrand(uint32_t seed);
uint32_t genrand();
double genrand2(); // in [0, 1], both ends included

struct Particle {
    float* X;  // position 0..2, velocity 3..5
    float* DX; // derivative stored at emission
    float time;
    float radius; // 0 marks a free slot
};

// A new array of six floats, owned by the caller: the state's derivative.
float* evaluate(float time, float* tempX);
// Advances the particle by one midpoint step of timestep seconds.
void midPoint(Particle* toSolve, float timestep);
