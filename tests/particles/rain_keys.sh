#!/bin/sh
# The real program's rain keys: q, w and e change how the rain looks; a
# freezes the particles while they are still drawn, and a again lets them fall.
set -eu
. tests/e2e/harness.sh

shots=$RW_OUT/shots
mkdir -p "$shots"

# Where the rain falls: the middle of the window, clear of the frame-rate bar
# and the light marker.
crop() {
    convert "$1" -crop 400x400+200+200 +repage "$2"
}

# Crops a screenshot of the window into $1.
shot() {
    rw_shot "$shots/window.png"
    crop "$shots/window.png" "$1"
}

# Takes crops until two a second apart agree (the picture stands still), into
# $1. With $2, first waits for the picture to differ from that crop: a frame
# of the newly chosen method may take a while to arrive.
steady_shot() {
    deadline=$(($(date +%s) + 60))
    shot "$shots/last.png"
    while [ $# -gt 1 ] && [ "$(rw_diff "$2" "$shots/last.png")" = 0 ]; do
        [ "$(date +%s)" -le $deadline ] || rw_fail "the picture never changed for $1"
        sleep 0.3
        shot "$shots/last.png"
    done
    while :; do
        [ "$(date +%s)" -le $deadline ] || rw_fail "the picture never stood still for $1"
        sleep 1
        shot "$shots/now.png"
        if [ "$(rw_diff "$shots/last.png" "$shots/now.png")" = 0 ]; then
            mv "$shots/now.png" "$1"
            return
        fi
        mv "$shots/now.png" "$shots/last.png"
    done
}

expect_differ() {
    n=$(rw_diff "$1" "$2")
    echo "rain_keys: $3: $n pixels differ"
    [ "$n" -gt 50 ] || rw_fail "$3"
}

echo "rain_keys: starting the program"
rw_open .

echo "rain_keys: point sprites, twenty frames of rain, then frozen"
# The window shows before the program has loaded its files: the rain is
# counted in frames, each of which follows a tick, not in seconds.
rw_key e
rw_drawn
rw_until 60 rw_swaps_reach $(($(rw_swaps) + 20)) || rw_fail "no rain was drawn"
rw_key a
steady_shot "$shots/sprites.png"

echo "rain_keys: switching methods while frozen"
rw_key w
steady_shot "$shots/quads.png" "$shots/sprites.png"
rw_key q
steady_shot "$shots/spheres.png" "$shots/quads.png"
rw_key e
steady_shot "$shots/sprites-again.png" "$shots/spheres.png"
expect_differ "$shots/sprites.png" "$shots/quads.png" "w changes the picture"
expect_differ "$shots/quads.png" "$shots/spheres.png" "q changes the picture"
expect_differ "$shots/spheres.png" "$shots/sprites-again.png" "e changes the picture"
expect_differ "$shots/sprites.png" "$shots/spheres.png" "q draws otherwise than e"
n=$(rw_diff "$shots/sprites.png" "$shots/sprites-again.png")
[ "$n" = 0 ] || rw_fail "the frozen rain moved: $n pixels differ"

echo "rain_keys: a again, the rain falls on"
rw_key a
sleep 0.5
shot "$shots/falling1.png"
sleep 0.5
shot "$shots/falling2.png"
expect_differ "$shots/sprites-again.png" "$shots/falling1.png" "the rain moves on after a"
expect_differ "$shots/falling1.png" "$shots/falling2.png" "the rain keeps moving"

rw_stop
echo "rain_keys: passed"
