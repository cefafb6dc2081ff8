/* Preloaded into the program by bench/report, bench/reload-latency and the
 * --check test: at every buffer swap, writes the wall-clock time and the
 * colour of one pixel of the frame being shown (at a third of the viewport's
 * width and height, on the test square) to the file named by RW_FRAMETIMES,
 * one line "SECONDS R G B" a swap. The program itself is unchanged. */
#define _GNU_SOURCE
#include <GL/gl.h>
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
    GLint viewport[4];
    unsigned char pixel[4] = {0, 0, 0, 0};
    if (out) {
        glGetIntegerv(GL_VIEWPORT, viewport);
        glReadPixels(viewport[0] + viewport[2] / 3, viewport[1] + viewport[3] / 3, 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixel);
    }
    realSwap(display, drawable);
    if (out) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        fprintf(out, "%lld.%09ld %d %d %d\n", (long long)now.tv_sec, now.tv_nsec, pixel[0],
                pixel[1], pixel[2]);
        fflush(out);
    }
}
