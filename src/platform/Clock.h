// The wall clock of the frame-rate meter, in seconds. Only the difference of
// two readings is ever used, so any clock that does not jump will do.
#pragma once

#ifdef __APPLE__
#include <CoreFoundation/CoreFoundation.h>
#else
typedef double CFAbsoluteTime;

// Seconds on a monotonic clock; the epoch is arbitrary.
CFAbsoluteTime CFAbsoluteTimeGetCurrent();
#endif
