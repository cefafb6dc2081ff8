#!/bin/sh
# The state line of a window turned by real drags, resized, zoomed, lit and
# set up by commands: its screenshot is the window's picture (meter aside),
# key p prints the same line, and a --data folder whose name needs quoting
# comes back through the shell. Before any selection the line leaves out
# what would give the start-up program its uniforms.
set -eu
. tests/console/console.sh
data="$RW_OUT/data folder's"
mkdir -p "$data"
cp -R shaders images "$data/"
rain="--ticks 60"

rw_xserver_start
console_start --data "$data" --size $size $rain --frozen --method 2
rw_wait_window

# The window's picture is the screenshot of the line, the meter aside. A
# turn by glRotatef is not bit for bit the drags' matrix: a few edge pixels
# round otherwise, and the light's rounding moves pixels by one level, as
# many as the orientation the drags happened to leave makes (5 to 28 seen).
window_matches() {
    rw_shot "$RW_OUT/window.png"
    [ "$(scene_diff "$1" "$RW_OUT/window.png" 3%)" -le 2 ] &&
        [ "$(scene_diff "$1" "$RW_OUT/window.png" 0.5%)" -le 20 ]
}

echo "state: at the start"
line=$(state_line)
quoted=$(printf '%s' "$data" | sed "s/'/'\\\\''/g")
[ "$line" = "rainwright --data '$quoted' --method 2 --light 4,0,5 --frozen --rotate 0,0,0,1 --fov 45 --size $size" ] ||
    rw_fail "the start's state line is: $line"
shoot_state "$RW_OUT/start.png" "$line" $rain
rw_until 30 window_matches "$RW_OUT/start.png" ||
    rw_fail "the start is not its line's screenshot ($(scene_diff "$RW_OUT/start.png" "$RW_OUT/window.png") pixels differ)"

echo "state: rotate is --rotate"
send "rotate 35,1,0.5,0"
shoot_ok "$RW_OUT/rotated.png" --data "$data" $rain --frozen --method 2 --rotate 35,1,0.5,0
rw_until 30 window_shows "$RW_OUT/rotated.png" ||
    rw_fail "after rotate the window is not --rotate's screenshot ($(scene_diff "$RW_OUT/rotated.png" "$RW_OUT/window.png") pixels differ)"

echo "state: turned, resized, zoomed, lit and set up"
drag() {
    xdotool mousemove --window "$RW_WID" 100 100 mousedown 1
    xdotool mousemove --window "$RW_WID" "$1" "$2"
    # Held, the scene turns by the last step every frame; released, it stands.
    sleep 0.2
    xdotool mouseup 1
}
drag 125 112
drag 90 70
rw_key minus
send "shader 6" "set 2" "depth 0.07" "bias -0.05" "light 2,3,6"
xdotool windowsize "$RW_WID" 240 180
size=240x180
scene=216x180+24+0
resized() { state_line | grep -q -- "--size $size\$"; }
rw_until 30 resized || rw_fail "the state line did not follow the window's size"
line=$(state_line)
echo "state: $line"
case $line in "rainwright --data '$quoted' --shader 6 --set 2 --depth 0.07 --bias -0.05 --method 2 --light 2,3,6 --frozen --rotate "*" --fov 50 --size 240x180") ;;
*) rw_fail "the state line is: $line" ;; esac
shoot_state "$RW_OUT/turned.png" "$line" $rain
rw_until 30 window_matches "$RW_OUT/turned.png" ||
    rw_fail "the window is not its line's screenshot ($(scene_diff "$RW_OUT/turned.png" "$RW_OUT/window.png" 3%) pixels differ by more than 3 %, $(scene_diff "$RW_OUT/turned.png" "$RW_OUT/window.png" 0.5%) by more than a level)"
echo "state: $(scene_diff "$RW_OUT/turned.png" "$RW_OUT/window.png") pixels differ a little"

echo "state: key p prints the same line"
before=$(stdout_lines)
rw_key p
rw_until 30 lines_beyond stdout "$before" || rw_fail "p printed nothing"
[ "$(tail -n 1 "$RW_OUT/stdout")" = "$line" ] || rw_fail "p printed: $(tail -n 1 "$RW_OUT/stdout")"
[ ! -s "$RW_OUT/stderr" ] || rw_fail "the window printed errors: $(cat "$RW_OUT/stderr")"
rw_stop
echo "state: passed"
