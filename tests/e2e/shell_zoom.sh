#!/bin/sh
# The zoom keys keep the field of view within 0 and 150 degrees: read back
# from every projection the GL receives, recorded with apitrace.
set -eu
. tests/e2e/harness.sh
shot=$RW_OUT/shot.png
trace=$RW_OUT/zoom.trace
RW_WRAP='apitrace trace -o "$trace"'

marker_shown() { rw_shot "$shot" && [ -n "$(rw_box "$shot" yellow 700x800+100+0)" ]; }
marker_gone() { rw_shot "$shot" && [ -z "$(rw_box "$shot" yellow 700x800+100+0)" ]; }
repeat() { n=$1; shift; while [ "$n" -gt 0 ]; do echo "$@"; n=$((n - 1)); done; }

echo "zoom: running the program under apitrace"
rw_open .
rw_key e a # quick frames and a small trace
rw_until 60 marker_shown || rw_fail "no light marker"

echo "zoom: 25 presses of - then 40 of ="
rw_key $(repeat 25 minus) $(repeat 40 equal)
# At a field of view of 0 the projection stays the identity and the marker,
# 15 in front of the eye, falls out of view.
rw_until 30 marker_gone || rw_fail "the last zoom keys never took effect"
sleep 1
# Closing the window's connection ends the program through exit, where apitrace
# writes out the whole trace; its flush from a signal handler can hang.
xdotool windowkill "$RW_WID"
rw_stop

# Every projection rebuild: the projection selected, the identity loaded, then
# gluPerspective's matrix, whose second diagonal entry is cot(fov / 2). GLU
# multiplies nothing at a field of view of 0.
apitrace dump --color=never "$trace" | awk '
    !/^[0-9]+ / { next }
    state == 2 && /glMultMatrixd\(/ {
        sub(/.*\{/, ""); split($0, m, ", ")
        printf "%.3f\n", 2 * atan2(1, m[6]) * 45 / atan2(1, 1); state = 0; next }
    state == 2 { print "identity" }
    state == 1 && / glLoadIdentity\(\)/ { state = 2; next }
    / glMatrixMode\(mode = GL_PROJECTION\)/ { state = 1; next }
    { state = 0 }' >"$RW_OUT/fov"

# The start-up and the first reshape build it for 45 degrees.
awk 'started || $0 != "45.000" { started = 1; print }' "$RW_OUT/fov" >"$RW_OUT/keys"
{
    for f in $(seq 50 5 150); do echo "$f.000"; done
    repeat 4 150.000
    for f in $(seq 145 -5 5); do echo "$f.000"; done
    repeat 11 identity
} >"$RW_OUT/expected"
diff "$RW_OUT/expected" "$RW_OUT/keys" >"$RW_OUT/diff" ||
    rw_fail "projections after the zoom keys differ (expected, received): $(cat "$RW_OUT/diff")"
echo "zoom: 65 rebuilds with fields of view from 150 down to 0 (identity)"
echo "zoom: passed"
