/* Preloaded into the program by bench/report: writes the wall-clock time of
 * every buffer swap, one line of seconds each, to the file named by
 * RW_FRAMETIMES. The program itself is unchanged. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*SwapFunction)(Display*, GLXDrawable);

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static SwapFunction realSwap;
    static FILE* out;
    if (!realSwap) {
        realSwap = (SwapFunction)dlsym(RTLD_NEXT, "glXSwapBuffers");
        const char* name = getenv("RW_FRAMETIMES");
        out = name ? fopen(name, "w") : NULL;
    }
    realSwap(display, drawable);
    if (out) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        fprintf(out, "%lld.%09ld\n", (long long)now.tv_sec, now.tv_nsec);
        fflush(out);
    }
}
