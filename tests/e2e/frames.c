// Preloaded into the program by the end-to-end harness: after every buffer
// swap it waits until the X server has the picture, then writes to
// $RW_FRAMES_FILE the number of swaps so far and the KiB of the heap in use,
// so that a test can wait for the frames drawn after its keys instead of a
// fixed time, and read the memory the program holds between two frames.
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <malloc.h>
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
    // Blocks handed out, from the heap and mapped on their own; not what
    // malloc keeps for reuse, which depends on how frames fell.
    struct mallinfo2 heap = mallinfo2();
    // Written beside it and renamed, so that a reader never sees half a line.
    char next[4096];
    snprintf(next, sizeof next, "%s.next", file);
    FILE* out = fopen(next, "w");
    if (!out)
        return;
    fprintf(out, "%lu %zu\n", ++swaps, (heap.uordblks + heap.hblkhd) / 1024);
    if (fclose(out) == 0)
        rename(next, file);
}
