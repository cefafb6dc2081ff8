// The rain: a ring of particle slots, their emission, update and drawing.
#pragma once

#include "Particle.h"

// The rain's texture image.
inline constexpr const char* particleImage = "images/rain.png";

class ParticleSystem {
  public:
    ParticleSystem();
    ~ParticleSystem();

    void init();
    void draw();
    void update(double time); // milliseconds
    void setDrawMethod(int type);
    int getDrawMethod() const { return drawMethod; }
    int getParticleTexture() const { return particleTexture; }

  private:
    double systemTime;
    Particle* particles;
    int posArrayIndex;
    int drawMethod;
    int particleTexture;

    friend struct ParticleSystemInspector; // lets the tests read the private state
};
