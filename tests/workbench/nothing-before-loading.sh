#!/bin/sh
# Before the resources are loaded, the workbench's operations make no GL call:
# records Workbench.NothingBeforeLoading with apitrace and checks that no call
# lies between the two glFinish calls that bracket the stretch.
# Usage: nothing-before-loading.sh TESTBINARY   (under an X server)
set -eu
. tests/e2e/harness.sh

echo "tracing the test"
apitrace trace -o "$RW_OUT/t.trace" "$1" --gtest_filter=Workbench.NothingBeforeLoading >"$RW_OUT/log" 2>&1 ||
    { cat "$RW_OUT/log"; exit 1; }
apitrace dump --color=never "$RW_OUT/t.trace" >"$RW_OUT/dump"

echo "looking for calls between the markers"
awk '/glFinish\(\)/ { finishes++; next }
     finishes == 1 && /^[0-9]+ / { print "call inside the stretch: " $0; bad = 1 }
     END {
         if (finishes != 2) { print finishes + 0 " glFinish calls instead of 2"; bad = 1 }
         exit bad
     }' "$RW_OUT/dump"
# The trace does hold calls: the checks after the stretch.
grep -q 'glGetIntegerv(pname = GL_CURRENT_PROGRAM' "$RW_OUT/dump"
