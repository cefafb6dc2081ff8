#!/bin/sh
# Every preset against the key that does the same: one window, started with a
# standing rain of point sprites, is driven key by key, and after each key it
# must come to show exactly the program's own screenshot taken with the
# matching options (the meter aside). The window is captured from outside.
set -eu
. tests/cli/cli.sh
pics=$RW_OUT/pictures
mkdir -p "$pics"
# Sixty ticks of rain, then frozen, so that window and screenshot hold the
# same drops; drawn as quads, so that no sprites have left their point
# parameters to the light marker before the key e (the screenshot draws
# one frame, the window has drawn all the frames before).
base="--ticks 60 --frozen"

# key | the options that must give the same picture, after those of the keys before
steps=$(
    cat <<'STEPS'
1|--shader 1
2|--shader 2
3|--shader 3
4|--shader 4
5|--shader 5
6|--shader 6
7|--shader 7
8|--shader 8
0|--shader 8 --set 2
9|--shader 8 --set 1
x|--shader 8 --set 1 --rotate -120,1,1,1
y|--shader 8 --set 1 --rotate 120,1,1,1
z|--shader 8 --set 1 --rotate 0,0,0,1
q|--shader 8 --set 1 --method 1
e|--shader 8 --set 1 --method 3
STEPS
)

rw_xserver_start
echo "keys: screenshots"
n=0
echo "$steps" | while IFS='|' read -r key options; do
    n=$((n + 1))
    case $options in *--method*) ;; *) options="$options --method 2" ;; esac
    # shellcheck disable=SC2086
    shoot_ok "$pics/$n.png" $base $options
done
shoot_ok "$pics/start.png" $base --method 2
# The ticks brought a rain, and freezing it after them changed nothing of it
# (but the view the picture's text names).
shoot_ok "$pics/empty.png" --frozen --method 2
shoot_ok "$pics/falling.png" --ticks 60 --method 2
rw_holds "$(scene_diff "$pics/start.png" "$pics/empty.png") > 1000" || rw_fail "--ticks 60 brought no rain"
[ "$(rw_diff "$pics/start.png" "$pics/falling.png")" = 0 ] ||
    rw_fail "--frozen changed the rain of the ticks before it"

echo "keys: the window"
rw_open . --size $size $base --method 2
xdotool getwindowgeometry "$RW_WID" | grep -q "Geometry: $size\$" ||
    rw_fail "--size $size gave $(xdotool getwindowgeometry "$RW_WID")"
rw_until 30 window_shows "$pics/start.png" ||
    rw_fail "the window does not show the screenshot of the same start ($(scene_diff "$pics/start.png" "$RW_OUT/window.png") pixels differ)"

n=0
echo "$steps" | while IFS='|' read -r key options; do
    n=$((n + 1))
    echo "keys: $key against $options"
    rw_key "$key"
    # The axis snaps set exact matrices, a rotation by glRotatef differs from
    # them in the last bits: a few pixels on the edges may round otherwise.
    case $key in
    x | y) allowed=1 ;;
    *) allowed=0 ;;
    esac
    window_matches() {
        rw_shot "$RW_OUT/window.png"
        [ "$(scene_diff "$pics/$n.png" "$RW_OUT/window.png" 3%)" -le $allowed ] &&
            [ "$(scene_diff "$pics/$n.png" "$RW_OUT/window.png")" -le $((allowed * 10)) ]
    }
    rw_until 60 window_matches ||
        rw_fail "after $key the window is not the screenshot with $options ($(scene_diff "$pics/$n.png" "$RW_OUT/window.png") pixels differ)"
    [ $allowed = 0 ] || echo "keys: $(scene_diff "$pics/$n.png" "$RW_OUT/window.png") pixels differ a little"
done

# The frozen preset is the key a: pressing it lets the standing rain fall.
rw_key a
rain_falls() { ! window_shows "$pics/15.png"; }
rw_until 30 rain_falls || rw_fail "a did not let the rain fall again"
rw_stop
rw_quiet

# --rotate has no key: a window started with it shows the screenshot's view,
# frame after frame, so the trackball holds still.
echo "keys: a window started with --rotate"
turned="$base --method 2 --rotate 35,1,0.5,0"
rw_xserver_start
# shellcheck disable=SC2086
shoot_ok "$pics/turned.png" $turned
# shellcheck disable=SC2086
rw_open . --size $size $turned
rw_until 30 window_shows "$pics/turned.png" || rw_fail "the window does not show the turned view"
# A bar on the meter means a second of frames has passed since.
bar_shown() { rw_shot "$RW_OUT/later.png" && [ -n "$(rw_box "$RW_OUT/later.png" red $meter)" ]; }
rw_until 30 bar_shown || rw_fail "the meter showed no bar"
[ "$(scene_diff "$pics/turned.png" "$RW_OUT/later.png")" = 0 ] || rw_fail "the view kept turning"
rw_stop
echo "keys: passed"
