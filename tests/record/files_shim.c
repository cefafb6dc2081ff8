/* Preloaded into the program by tests/record/files.sh: with RW_NO_TMPFILE
 * set, opening an unnamed file (O_TMPFILE) fails as on a file system without
 * them, so that the named temporary is written instead; with
 * RW_STOP_ON_FDOPEN set to a folder, the program stops itself (SIGSTOP) once
 * it has opened a file in that folder to write it, so that a test can signal
 * it mid-write. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int refused(int flags) {
    if ((flags & O_TMPFILE) != O_TMPFILE || !getenv("RW_NO_TMPFILE"))
        return 0;
    errno = EOPNOTSUPP;
    return 1;
}

static mode_t modeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

#define OPEN(name)                                                                                 \
    int name(const char* path, int flags, ...) {                                                   \
        static int (*real)(const char*, int, ...);                                                 \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        mode_t mode = modeOf(flags, arguments);                                                    \
        va_end(arguments);                                                                         \
        if (refused(flags))                                                                        \
            return -1;                                                                             \
        if (!real)                                                                                 \
            *(void**)&real = dlsym(RTLD_NEXT, #name);                                              \
        return real(path, flags, mode);                                                            \
    }
OPEN(open)
OPEN(open64)

FILE* fdopen(int fd, const char* mode) {
    static FILE* (*real)(int, const char*);
    if (!real)
        *(void**)&real = dlsym(RTLD_NEXT, "fdopen");
    FILE* file = real(fd, mode);
    const char* folder = getenv("RW_STOP_ON_FDOPEN");
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t length = readlink(link, target, sizeof target - 1);
    if (file && folder && length > 0) {
        target[length] = '\0';
        if (strncmp(target, folder, strlen(folder)) == 0 && target[strlen(folder)] == '/')
            raise(SIGSTOP);
    }
    return file;
}
