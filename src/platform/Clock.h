// The wall clock of the frame-rate meter, in seconds. Only the difference of
// two readings is ever used, so any clock that does not jump will do. And
// the clock that times the program's own work.
#pragma once

#include <chrono>

using Clock = std::chrono::steady_clock;

// Milliseconds on Clock since start.
double millisecondsSince(Clock::time_point start);

#ifdef __APPLE__
#include <CoreFoundation/CoreFoundation.h>
#else
typedef double CFAbsoluteTime;

// Seconds on a monotonic clock; the epoch is arbitrary.
CFAbsoluteTime CFAbsoluteTimeGetCurrent();
#endif
