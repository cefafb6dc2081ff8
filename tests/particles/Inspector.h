// Reads and sets the particle system's private state for the tests.
#pragma once

#include "ParticleSystem.h"

const int numberOfSlots = 100000;

struct ParticleSystemInspector {
    static Particle& slot(ParticleSystem& s, int i) { return s.particles[i]; }
    static double systemTime(const ParticleSystem& s) { return s.systemTime; }
    static int posArrayIndex(const ParticleSystem& s) { return s.posArrayIndex; }
    static int drawMethod(const ParticleSystem& s) { return s.drawMethod; }
    static int particleTexture(const ParticleSystem& s) { return s.particleTexture; }
    static void setParticleTexture(ParticleSystem& s, int name) { s.particleTexture = name; }

    static int liveCount(const ParticleSystem& s) {
        int live = 0;
        for (int i = 0; i < numberOfSlots; i++)
            live += s.particles[i].radius != 0.0f;
        return live;
    }

    // Makes slot i live at the given state, with a zero derivative.
    static void place(ParticleSystem& s, int i, const float (&state)[6]) {
        Particle& p = s.particles[i];
        for (int k = 0; k < 6; k++) {
            p.X[k] = state[k];
            p.DX[k] = 0.0f;
        }
        p.time = 0.0f;
        p.radius = 0.1f;
    }

    // The system never frees its storage (its one instance lives until the
    // process ends); tests that make many give it back. After init the slots'
    // arrays are one block that starts at slot 0's X.
    static void release(ParticleSystem& s, bool initialised) {
        if (initialised)
            delete[] s.particles[0].X;
        delete[] s.particles;
    }
};
