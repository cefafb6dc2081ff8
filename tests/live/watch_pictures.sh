#!/bin/sh
# What a save under --watch draws, against what a fresh start on the same
# files draws: a shipped shader saved again while it is on show keeps its
# picture (the selected program gets its uniforms again), and a patterned RGB
# image of odd width shows as it does when loaded at start-up (its rows are
# read as stored).
set -eu
. tests/live/live.sh
. tests/cli/cli.sh
LIVE_WIDTH=200
options="--size $size --method 3 --frozen"

# The window's scene is the picture FILE, meter aside.
until_window_shows() {
    rw_until 20 window_shows "$1" || rw_fail "the window does not show $1"
}

echo "pictures: a shader on show saved again"
live_copy
rw_xserver_start
# Effect 4 reads heightScale and perspectiveBias; set 2's differ from the
# GL's initial zeros.
rw_start "$DATA" --watch $options --shader 4 --set 2
rw_wait_window
live_until_drawn
rw_shot "$RW_OUT/before.png"
cp "$DATA/shaders/shader4.frag" "$RW_OUT/shader4.frag"
cp "$RW_OUT/shader4.frag" "$DATA/shaders/shader4.frag"
live_until_reloads 1
until_window_shows "$RW_OUT/before.png"

echo "pictures: a patterned RGB image of odd width"
convert -size 37x23 pattern:checkerboard -fill red -draw 'line 0,0 36,22' PNG24:"$RW_OUT/odd.png"
# The same file loaded at start-up, in a screenshot.
mkdir -p "$RW_OUT/fresh"
cp -R "$DATA/shaders" "$DATA/images" "$RW_OUT/fresh/"
cp "$RW_OUT/odd.png" "$RW_OUT/fresh/images/1-heightmap.png"
"$RW_BIN" --data "$RW_OUT/fresh" $options --shader 1 --screenshot "$RW_OUT/fresh.png" ||
    rw_fail "no screenshot of a fresh start"
rw_key 1 9
cp "$RW_OUT/odd.png" "$DATA/images/1-heightmap.png"
live_until_reloads 2
until_window_shows "$RW_OUT/fresh.png"
echo "pictures: passed"
