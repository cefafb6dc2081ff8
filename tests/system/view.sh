#!/bin/sh
# The view under stress: zoom to both limits, windows of other shapes, and the
# axis snaps pressed in the middle of a drag. The program must stay up, print
# nothing and keep drawing, with the picture filling the new window.
set -eu
. tests/e2e/harness.sh
trap rw_stop EXIT

alive() { kill -0 "$RW_PID" 2>/dev/null || rw_fail "the program died after $1"; }

# Width and height of the window's screenshot.
shot_size() {
    rw_shot "$RW_OUT/shot.png"
    identify -format '%w %h' "$RW_OUT/shot.png"
}

rw_xserver_start
rw_start .
rw_wait_window
# Point sprites: lit spheres would take seconds a frame on a software renderer.
rw_key e

i=0
while [ $i -lt 25 ]; do rw_key minus; i=$((i + 1)); done
sleep 0.5
alive "zooming out past 150 degrees"
i=0
while [ $i -lt 35 ]; do rw_key equal; i=$((i + 1)); done
sleep 0.5
alive "zooming in past 0 degrees"
i=0
while [ $i -lt 9 ]; do rw_key minus; i=$((i + 1)); done

for size in "1000 500" "300 700" "1 1" "800 800"; do
    # shellcheck disable=SC2086
    xdotool windowsize "$RW_WID" $size
    sleep 0.5
    alive "resizing to $size"
    [ "$(shot_size)" = "$size" ] || rw_fail "window is $(shot_size), not $size"
done

xdotool mousemove --window "$RW_WID" 400 400 mousedown 1
for key in x y z; do
    xdotool mousemove --window "$RW_WID" 430 410
    rw_key "$key"
    xdotool mousemove --window "$RW_WID" 380 420
    sleep 0.3
done
xdotool mouseup 1
sleep 0.5
alive "snapping during a drag"

# The last drag step's turn stopped at the release: the picture stands still
# apart from the rain, and the scene is still there after the snaps.
rw_key a z
sleep 0.5
rw_shot "$RW_OUT/a.png"
sleep 0.5
rw_shot "$RW_OUT/b.png"
diff=$(compare -metric AE -extract 600x800+100+0 "$RW_OUT/a.png" "$RW_OUT/b.png" null: 2>&1 || true)
[ "${diff%% *}" = 0 ] || rw_fail "the scene still turns after the release ($diff pixels changed)"

rw_stop
if [ -s "$RW_OUT/stdout" ] || [ -s "$RW_OUT/stderr" ]; then
    rw_fail "unexpected output: $(cat "$RW_OUT/stdout" "$RW_OUT/stderr")"
fi
echo "view: passed"
