/* The swap logger, preloaded into the program by the test harness
 * (tests/e2e/harness.sh) and the benchmarks. After every buffer swap it waits
 * until the X server has the picture, then writes what the environment asks
 * for; the program itself is unchanged.
 *
 *   RW_SWAPLOG_COUNT=FILE  FILE holds one line, "SWAPS HEAP_KIB": the swaps so
 *                          far and the KiB of heap in use between two frames,
 *                          so that a test can wait for the frames drawn after
 *                          its input instead of a fixed time, count the frames
 *                          a run drew, and read the memory the program holds.
 *   RW_SWAPLOG_TIMES=FILE  FILE gets one line a swap, "SECONDS R G B": the
 *                          wall-clock time and the colour of one pixel of the
 *                          frame shown (at a third of the viewport's width and
 *                          height, on the test square), for the benchmarks'
 *                          start-up time and reload latency.
 *   RW_SWAPLOG_AT=FX,FY    with RW_SWAPLOG_TIMES, read the pixel at these
 *                          fractions of the viewport's width and height
 *                          instead (from its lower left corner).
 */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef void (*SwapFunction)(Display*, GLXDrawable);

/* Read from the back buffer before the swap: the frame about to be shown. */
static void readPixel(unsigned char pixel[4]) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double fx = 1.0 / 3.0, fy = 1.0 / 3.0;
    const char* at = getenv("RW_SWAPLOG_AT");
    if (at)
        sscanf(at, "%lf,%lf", &fx, &fy);
    glReadPixels(viewport[0] + (int)(viewport[2] * fx), viewport[1] + (int)(viewport[3] * fy), 1, 1,
                 GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

static void writeTime(FILE* out, const unsigned char pixel[4]) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    fprintf(out, "%lld.%09ld %d %d %d\n", (long long)now.tv_sec, now.tv_nsec, pixel[0], pixel[1],
            pixel[2]);
    fflush(out);
}

static void writeCount(const char* file, unsigned long swaps) {
    /* Blocks handed out, from the heap and mapped on their own; not what
     * malloc keeps for reuse, which depends on how frames fell. */
    struct mallinfo2 heap = mallinfo2();
    /* Written beside it and renamed, so that a reader never sees half a line. */
    char next[4096];
    snprintf(next, sizeof next, "%s.next", file);
    FILE* out = fopen(next, "w");
    if (!out)
        return;
    fprintf(out, "%lu %zu\n", swaps, (heap.uordblks + heap.hblkhd) / 1024);
    if (fclose(out) == 0)
        rename(next, file);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static SwapFunction swap;
    static FILE* times;
    static unsigned long swaps;
    if (!swap) {
        void* next = dlsym(RTLD_NEXT, "glXSwapBuffers");
        memcpy(&swap, &next, sizeof swap);
        const char* name = getenv("RW_SWAPLOG_TIMES");
        times = name ? fopen(name, "w") : NULL;
    }
    unsigned char pixel[4] = {0, 0, 0, 0};
    if (times)
        readPixel(pixel);
    swap(display, drawable);
    XSync(display, False);

    swaps++;
    if (times)
        writeTime(times, pixel);
    const char* count = getenv("RW_SWAPLOG_COUNT");
    if (count)
        writeCount(count, swaps);
}
