/*
 * Readings come from steady_clock, which never steps back, and are returned as doubles so that
 * fractions of a unit survive.
 */
#include "platform/Clock.h"

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

#ifndef __APPLE__
#include <chrono>

CFAbsoluteTime CFAbsoluteTimeGetCurrent() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
#endif
