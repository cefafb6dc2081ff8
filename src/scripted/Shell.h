// What the shell hands the units that run it (the start-up and the scripted
// modes): its frame, its tick and its rain. What the view shows is changed
// through the verbs (workbench/Verbs.h). The shell (main) fills it in; no
// other unit includes main.h.
#pragma once

class ParticleSystem;

struct Shell {
    void (*init)(int width, int height);
    void (*drawScene)(); // a frame's scene: surface, rain, light marker; no meter
    void (*drawFrame)(); // one frame, without its flush and swap
    void (*display)();   // one frame, flushed and swapped
    void (*reshape)(int width, int height);
    void (*tick)(); // one timer tick's work
    ParticleSystem* rain;
    double tickLength; // milliseconds of rain per tick
    // One frame as the first frame draws it: the meter has measured nothing.
    void (*drawStillFrame)();
};
