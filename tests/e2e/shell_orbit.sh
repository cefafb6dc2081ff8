#!/bin/sh
# Key l sets the light marker circling counter-clockwise about the middle of
# the window; l again stops it where it stands.
set -eu
. tests/e2e/harness.sh
shot=$RW_OUT/shot.png

# The marker's angle in degrees about the middle, counter-clockwise from the
# right, and its distance from the middle; nothing if it is not in the shot.
marker() {
    rw_shot "$shot"
    rw_centre "$shot" yellow 700x800+100+0 |
        awk '{ x = $1 - 400; y = 400 - $2; printf "%.1f %.1f\n", atan2(y, x) * 45 / atan2(1, 1), sqrt(x * x + y * y) }'
}
# Follows the marker until it has turned $1 degrees, and fails unless every
# step between two shots turns it counter-clockwise and by less than a quarter
# circle (the orbit goes 0.57 degrees a tick, at most 100 ticks a second), so
# that each step's direction is plain.
follow_orbit() {
    rw_end=$(($(date +%s) + 60))
    total=0
    last=$(marker | cut -d' ' -f1)
    [ -n "$last" ] || rw_fail "no light marker"
    until rw_holds "$total >= $1"; do
        [ "$(date +%s)" -lt $rw_end ] || rw_fail "the marker turned only $total degrees"
        now=$(marker | cut -d' ' -f1)
        [ -n "$now" ] || rw_fail "the marker left the window"
        step=$(awk -v a="$last" -v b="$now" \
            'BEGIN { d = b - a; while (d > 180) d -= 360; while (d <= -180) d += 360; print d }')
        rw_holds "$step > -0.5 && $step < 90" ||
            rw_fail "the marker stepped $step degrees, from $last to $now"
        total=$(awk -v t="$total" -v s="$step" 'BEGIN { print t + s }')
        last=$now
    done
}
# Succeeds once two shots half a second apart show the marker at one place.
standing() {
    first=$(marker)
    sleep 0.5
    [ -n "$first" ] && [ "$(marker)" = "$first" ]
}

echo "orbit: running the program"
rw_open .
# Quick frames: the orbit moves one step per timer tick, and late ticks are lost.
rw_key e a
rw_until 60 standing || rw_fail "no light marker"
set -- $(marker)
echo "orbit: marker at ${1} degrees, ${2} from the middle"
rw_holds "$1 ^ 2 < 0.25" || rw_fail "the marker does not start on the right of the middle"
# Radius 4 at 15 in front of the eye under a 45 degree field of view.
radius=$(awk 'BEGIN { print 400 * 4 / 15 / 0.41421356 }')

rw_key l
follow_orbit 20
set -- $(marker)
echo "orbit: marker at ${1} degrees, ${2} from the middle"
rw_holds "($2 - $radius) ^ 2 < 4" || rw_fail "the marker left its circle"
follow_orbit 90

rw_key l
rw_until 10 standing || rw_fail "the marker did not stop"
set -- $(marker)
echo "orbit: marker stopped at ${1} degrees, ${2} from the middle"
sleep 1
[ "$(marker)" = "$1 $2" ] || rw_fail "the marker moved after it stopped"
rw_holds "($2 - $radius) ^ 2 < 4" || rw_fail "the marker left its circle"
echo "orbit: passed"
