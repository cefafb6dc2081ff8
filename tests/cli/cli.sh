# Shared by the command-line tests: the end-to-end harness, the program's own
# pictures, and comparisons that leave out the frame-rate meter, which a
# window shows growing and a screenshot shows empty.
. tests/e2e/harness.sh

# Test windows are small: 200 by 200, one pixel an overlay unit, so the
# meter's outline spans x 10 to 20 and the scene is what lies right of 24.
size=200x200
scene=176x200+24+0
meter=24x200+0+0

# shoot FILE ARGS...: the program's picture of its first frame; the exit
# status is left in $status, the output in $RW_OUT/shot.out and shot.err.
shoot() {
    shot_file=$1
    shift
    status=0
    "$RW_BIN" --size $size "$@" --screenshot "$shot_file" >"$RW_OUT/shot.out" \
        2>"$RW_OUT/shot.err" || status=$?
}

# shoot_ok FILE ARGS...: the same, which must succeed silently.
shoot_ok() {
    shoot "$@"
    [ $status = 0 ] || rw_fail "--screenshot $* ended with $status: $(cat "$RW_OUT/shot.err")"
    [ ! -s "$RW_OUT/shot.out" ] && [ ! -s "$RW_OUT/shot.err" ] ||
        rw_fail "--screenshot $* printed: $(cat "$RW_OUT/shot.out" "$RW_OUT/shot.err")"
}

# Pixels of the scene that differ between two pictures (0 when identical);
# a third argument allows each channel that much difference.
scene_diff() {
    rw_diff "$1" "$2" $scene "${3:-}"
}

# The window shows the picture FILE, meter aside.
window_shows() {
    rw_shot "$RW_OUT/window.png" && [ "$(scene_diff "$1" "$RW_OUT/window.png" ${2:-})" = 0 ]
}
