#include "Particle.h"

void sgenrand(uint32_t /*seed*/) {}

uint32_t genrand() { return 0; }

double genrand2() { return 0.0; }

float* evaluate(float /*time*/, float* /*tempX*/) { return new float[6](); }

void midPoint(Particle* /*toSolve*/, float /*timestep*/) {}
