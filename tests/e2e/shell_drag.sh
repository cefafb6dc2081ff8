#!/bin/sh
# A left-button drag turns the scene: a small drag to the right from the middle
# turns it about the vertical axis, so the light marker at (4, 0, 5) sets off
# to the right along the middle row; the scene keeps turning while the button
# is held and stands after the release.
set -eu
. tests/e2e/harness.sh
shot=$RW_OUT/shot.png

marker() { rw_shot "$shot" && rw_centre "$shot" yellow 700x800+100+0; }
# Succeeds once the marker is right of $1 on the middle row.
right_of() {
    at=$(marker)
    [ -n "$at" ] && rw_holds "$(echo "$at" | cut -d' ' -f1) > $1 && ($(echo "$at" | cut -d' ' -f2) - 400) ^ 2 < 2"
}
moving() {
    first=$(marker)
    sleep 0.3
    [ -n "$first" ] && [ "$(marker)" != "$first" ]
}
standing() {
    first=$(marker)
    sleep 0.5
    second=$(marker)
    [ -n "$first" ] && [ "$second" = "$first" ]
}

echo "drag: running the program"
rw_open .
rw_key a # the rain stands; frames slow enough to follow the turn
rw_until 60 standing || rw_fail "no light marker"
start=$(marker | cut -d' ' -f1)
echo "drag: marker at $start across"

# Every frame turns the scene again by the last step, 0.225 degrees for one
# pixel; the marker moves right for the first 30 degrees, then back.
xdotool mousemove 400 400 mousedown 1 mousemove 401 400
rw_until 20 right_of "$start + 2" || rw_fail "the drag did not turn the marker to the right"
echo "drag: button held, marker at $(marker)"
rw_until 20 moving || rw_fail "the scene did not go on turning while the button was held"
xdotool mouseup 1

rw_until 10 standing || rw_fail "the scene did not stand after the release: $first, then $second"
set -- $(marker)
echo "drag: released, marker at $1, $2"
sleep 1
[ "$(marker)" = "$1 $2" ] || rw_fail "the scene turned after the release"
rw_holds "($2 - 400) ^ 2 < 2" || rw_fail "the marker left the middle row"
echo "drag: passed"
