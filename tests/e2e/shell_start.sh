#!/bin/sh
# A normal start: the "Tessaline" window of 800 by 800, the meter's white
# outline and the yellow light marker where (4, 0, 5) projects, a red bar once
# the meter's first interval has closed, and nothing on stdout or stderr.
set -eu
. tests/e2e/harness.sh
shot=$RW_OUT/shot.png

outline_shown() { rw_shot "$shot" && [ -n "$(rw_box "$shot" white 120x800+0+0)" ]; }
bar_shown() { rw_shot "$shot" && [ -n "$(rw_box "$shot" red 40x800+40+0)" ]; }

echo "start: running the program"
rw_open .
title=$(xdotool getwindowname "$RW_WID")
[ "$title" = Tessaline ] || rw_fail "the window is titled '$title'"
xdotool getwindowgeometry "$RW_WID" | grep -q 'Geometry: 800x800$' ||
    rw_fail "the window is not 800 by 800: $(xdotool getwindowgeometry "$RW_WID")"

echo "start: waiting for the first frame"
rw_until 60 outline_shown || rw_fail "no frame showed the meter"
# One overlay unit is 4 pixels: the outline runs from 10 to 20 across and from
# 10 to 190 down; a line on a pixel edge may fall on either side of it.
set -- $(rw_box "$shot" white 120x800+0+0)
echo "start: meter outline at x $1..$3, y $2..$4"
rw_holds "$1 >= 39 && $1 <= 40 && $3 >= 79 && $3 <= 80 && $2 >= 39 && $2 <= 40 &&
          $4 >= 759 && $4 <= 760" || rw_fail "the outline is not at 40..80 by 40..760"

# The camera 20 away and a field of view of 45 degrees put (4, 0, 5), 15 in
# front of the eye, at 400 + 400 cot(22.5 deg) 4 / 15 across, mid-height.
set -- $(rw_centre "$shot" yellow 700x800+100+0) none
[ "$1" != none ] || rw_fail "no light marker"
echo "start: light marker at $1, $2"
rw_holds "(($1 - 400) - 400 * 4 / 15 / 0.41421356) ^ 2 < 2 && ($2 - 400) ^ 2 < 2" ||
    rw_fail "the light marker is not where (4, 0, 5) projects"

# Frames with the rain as point sprites and standing are quick, so the bar
# shows even on a busy machine.
rw_key e a
echo "start: waiting for the meter's first interval"
rw_until 30 bar_shown || rw_fail "the red bar never grew"
set -- $(rw_box "$shot" red 40x800+40+0)
echo "start: red bar at x $1..$3, y $2..$4"
rw_holds "$1 == 44 && $3 == 75 && $4 == 755 && $2 < 755" ||
    rw_fail "the bar does not stand on the outline's foot, one unit inside"

rw_stop
rw_quiet
echo "start: passed"
