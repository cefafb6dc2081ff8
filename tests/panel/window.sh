#!/bin/sh
# The panel in the window, driven by real pointer moves, clicks and keys
# (xdotool) at the default 800 by 800: a drag begun over the panel turns
# nothing, even where it crosses the scene; clicking an effect in its list
# shows what the effect's key shows; a drag on a uniform's slider changes
# the surface, and the state line printed then starts the program showing
# exactly that; a field refuses a number out of range as the console does
# and takes one within it; g hides the panel and leaves the plain window.
set -eu
. tests/cli/cli.sh
pics=$RW_OUT/pictures
mkdir -p "$pics"
base="--shader 4 --frozen --method 3"
# Right of the meter (which ends at column 80) and left of the panel (which
# covers at most the right 40%): the scene the panel leaves.
beside=446x800+84+0
whole=716x800+84+0

# The window shows picture $1 within $2.
shows() {
    rw_shot "$RW_OUT/window.png" && [ "$(rw_diff "$1" "$RW_OUT/window.png" "$2")" = 0 ]
}
# The last state line the program printed.
state_line() {
    grep '^rainwright ' "$RW_OUT/stdout" | tail -n 1
}
printed() {
    [ "$(grep -c '^rainwright ' "$RW_OUT/stdout" || true)" -ge "$1" ]
}
# The panel takes the window's input one change a frame (a move, a press, a
# release each have one): a click on it has been seen after five frames.
settle() {
    rw_until 60 rw_swaps_reach $(($(rw_swaps) + 5)) || rw_fail "no new frames within 60 s"
}
lines=0
press_p() {
    lines=$((lines + 1))
    rw_key p
    rw_until 10 printed $lines || rw_fail "p printed no state line"
}

rw_xserver_start
for effect in 4 6; do
    # shellcheck disable=SC2086
    "$RW_BIN" --shader $effect --frozen --method 3 --screenshot "$pics/$effect.png"
done

echo "window: the program with the panel, effect 4"
# shellcheck disable=SC2086
rw_start . --panel $base
rw_wait_window
rw_until 30 shows "$pics/4.png" $beside || rw_fail "the scene beside the panel is not effect 4's"

echo "window: a drag begun over the panel, into the scene"
xdotool mousemove 660 760 mousedown 1 mousemove 600 700 mousemove 300 400
settle
sleep 0.5
shows "$pics/4.png" $beside || rw_fail "a drag from the panel turned the scene"
xdotool mouseup 1
settle
shows "$pics/4.png" $beside || rw_fail "the release turned the scene"

echo "window: effect 6 clicked in the list"
xdotool mousemove 620 82 click 1
settle
# The list opens below, an effect every 17 pixels from 106 down.
xdotool mousemove 400 191 click 1
rw_until 30 shows "$pics/6.png" $beside || rw_fail "clicking effect 6 did not show what key 6 shows"
rw_key 4
rw_until 30 shows "$pics/4.png" $beside || rw_fail "key 4 did not bring effect 4 back"

echo "window: a drag on heightScale's slider"
# The slider of heightScale, 0.04 on 0 to 0.1, spans columns 538 to 664 of row 369.
xdotool mousemove 588 369 mousedown 1 mousemove 610 369 mousemove 640 369 mouseup 1
settle
rw_shot "$RW_OUT/dragged.png"
[ "$(rw_diff "$pics/4.png" "$RW_OUT/dragged.png" $beside)" != 0 ] ||
    rw_fail "the drag did not change the surface"
press_p
line=$(state_line)
value=$(echo "$line" | sed -n 's/.*--uniform heightScale=\([0-9.]*\).*/\1/p')
[ -n "$value" ] && rw_holds "$value > 0.06 && $value <= 0.1" ||
    rw_fail "the state line does not hold the dragged heightScale: $line"
echo "window: the state line holds heightScale=$value"
eval "set -- ${line#rainwright }"
"$RW_BIN" "$@" --screenshot "$pics/state.png" || rw_fail "the state line did not run: $line"
[ "$(rw_diff "$pics/state.png" "$RW_OUT/dragged.png" $beside)" = 0 ] ||
    rw_fail "the state line's picture is not the window's: $line"

echo "window: the field of view typed"
# The field beside the field of view's slider.
xdotool mousemove 700 197 click 1
settle
xdotool type 200
xdotool key Return
settle
press_p
case $(state_line) in *"--fov 45 "*) ;; *) rw_fail "200 was taken: $(state_line)" ;; esac
xdotool mousemove 700 197 click 1
settle
xdotool type 60
xdotool key Return
settle
press_p
case $(state_line) in *"--fov 60 "*) ;; *) rw_fail "60 was not taken: $(state_line)" ;; esac

echo "window: g hides the panel"
# The view without the panel: the line, which shows the panel while it is on, less --panel.
eval "set -- $(state_line | sed 's/^rainwright //; s/ --panel//')"
"$RW_BIN" "$@" --screenshot "$pics/hidden.png"
rw_key g
rw_until 30 shows "$pics/hidden.png" $whole || rw_fail "g did not leave the plain window"

echo "window: with the panel back, a drag begun in the scene turns it"
rw_key g
rw_drawn
xdotool mousemove 300 400 mousedown 1 mousemove 301 400
rw_drawn
sleep 0.3
xdotool mouseup 1
rw_drawn
! shows "$pics/hidden.png" $beside || rw_fail "a drag in the scene did not turn it"
rw_alive
rw_stop
[ ! -s "$RW_OUT/stderr" ] || rw_fail "the window printed on stderr: $(cat "$RW_OUT/stderr")"
echo "window: passed"
