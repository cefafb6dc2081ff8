// Preloaded into the program by the end-to-end harness: after every buffer
// swap it waits until the X server has the picture, then writes the number
// of swaps so far to $RW_FRAMES_FILE, so that a test can wait for the frames
// drawn after its keys instead of a fixed time.
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef void (*SwapFunction)(Display*, GLXDrawable);

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static SwapFunction swap;
    static unsigned long swaps;
    if (!swap) {
        void* next = dlsym(RTLD_NEXT, "glXSwapBuffers");
        memcpy(&swap, &next, sizeof swap);
    }
    swap(display, drawable);
    XSync(display, False);

    const char* file = getenv("RW_FRAMES_FILE");
    if (!file)
        return;
    // Written beside it and renamed, so that a reader never sees half a number.
    char next[4096];
    snprintf(next, sizeof next, "%s.next", file);
    FILE* out = fopen(next, "w");
    if (!out)
        return;
    fprintf(out, "%lu\n", ++swaps);
    if (fclose(out) == 0)
        rename(next, file);
}
