#!/bin/sh
# Without --watch a save changes nothing: the program reads its files at
# start-up and on r only. While the light orbits, a marker that has moved
# twenty ticks' worth since the saves shows that frames went on being drawn.
set -eu
. tests/live/live.sh
shot=$RW_OUT/plain.png

marker_y() {
    rw_shot "$shot" && set -- $(rw_centre "$shot" yellow) none && [ "$1" != none ] && echo "$2"
}
marker_moved() {
    y=$(marker_y) && rw_holds "($y - $start) ^ 2 > 13 ^ 2"
}

echo "plain: starting the program without --watch"
live_copy
rw_open "$DATA" $LIVE_OPTIONS --orbit
rw_until 20 marker_y >/dev/null || rw_fail "no light marker"
start=$(marker_y)

# Program 1 paints texture set 1's height map.
flat_source 0 1 0 >"$DATA/shaders/shader1.frag"
convert -size 8x8 'xc:rgb(0,0,255)' PNG24:"$DATA/images/1-heightmap.png"
rw_until 30 marker_moved || rw_fail "the light marker did not move"
live_shows 'rgb(0,255,0)' && rw_fail "a saved shader changed the picture without --watch"
live_shows 'rgb(0,0,255)' && rw_fail "a saved image changed the picture without --watch"

echo "plain: r still rebuilds all, and only the programs"
rw_key r
live_until_shows 'rgb(0,255,0)'
cp "$RW_ROOT/shaders/shader1.frag" "$DATA/shaders/shader1.frag"
rw_key r
not_green() { ! live_shows 'rgb(0,255,0)'; }
rw_until 20 not_green || rw_fail "r did not rebuild program 1"
live_shows 'rgb(0,0,255)' && rw_fail "r loaded a saved image"

rw_stop
rw_quiet
echo "plain: passed"
