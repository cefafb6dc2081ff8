// What the shell hands the units that drive it (the start-up presets, the
// scripted modes and the commands): its frame, its tick, its key handler and
// the state that the presets and commands set and the state line shows. The
// shell (main) fills it in; no other unit includes main.h.
#pragma once

class CTrackball;
class ParticleSystem;

struct Shell {
    void (*init)(int width, int height);
    void (*drawScene)(); // a frame's scene: surface, rain, light marker; no meter
    void (*drawFrame)(); // one frame, without its flush and swap
    void (*display)();   // one frame, flushed and swapped
    void (*reshape)(int width, int height);
    void (*tick)(); // one timer tick's work
    void (*key)(unsigned char key, int x, int y);
    float* lightPosition; // 4 floats, in eye space
    CTrackball* trackball;
    ParticleSystem* rain;
    double tickLength; // milliseconds of rain per tick

    float* fieldOfView; // degrees
    void (*rebuildProjection)();
    bool* lightOrbit;
    bool* animation; // of the rain
};
