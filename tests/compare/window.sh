#!/bin/sh
# The comparison in the window, driven by real keys and a real drag: c splits
# the surface at the middle, the effect before the selected one on the left;
# a digit changes the right side; a right-button drag moves the divider by as
# much as the pointer and turns nothing; c ends the comparison, and c again
# starts one at the middle. After each step the window must show exactly the
# program's own screenshot of the same, the meter aside.
set -eu
. tests/cli/cli.sh
pics=$RW_OUT/pictures
mkdir -p "$pics"
# No rain: no ticks, and frozen before the first.
base="--method 3 --frozen"

# The window's columns, right of the meter, that are white from top to bottom.
white_columns() {
    convert "$1" -crop $scene +repage -fill black +opaque white -scale 176x1! -depth 8 txt:- |
        awk -F '[,: ]+' '/#FFFFFF/ { printf "%s%d", sep, $1 + 24; sep = " " }'
}

# The window shows effect $1 left of column $3 - 1 and effect $2 right of
# column $3, with the divider's line on those two.
split_at() {
    rw_shot "$RW_OUT/window.png" || return 1
    [ "$(white_columns "$RW_OUT/window.png")" = "$(($3 - 1)) $3" ] || return 1
    l=$(compare -metric AE -extract $(($3 - 25))x200+24+0 "$pics/$1.png" "$RW_OUT/window.png" null: 2>&1 || true)
    r=$(compare -metric AE -extract $((199 - $3))x200+$(($3 + 1))+0 "$pics/$2.png" "$RW_OUT/window.png" null: 2>&1 || true)
    [ "${l%% *}" = 0 ] && [ "${r%% *}" = 0 ]
}

rw_xserver_start
echo "window: screenshots"
for effect in 4 5 6 7; do
    # shellcheck disable=SC2086
    shoot_ok "$pics/$effect.png" $base --shader $effect
done
# shellcheck disable=SC2086
shoot_ok "$pics/6-7.png" $base --compare 6,7

echo "window: the program, effect 5"
# shellcheck disable=SC2086
rw_start . --size $size $base --shader 5
rw_wait_window
rw_until 30 window_shows "$pics/5.png" || rw_fail "the window does not show effect 5"

rw_key c
rw_until 30 split_at 4 5 100 || rw_fail "c did not split 4 | 5 at the middle: $(white_columns "$RW_OUT/window.png")"
echo "window: c splits 4 | 5 at column 100"
rw_key 7
rw_until 30 split_at 4 7 100 || rw_fail "7 did not change the right side"
echo "window: 7 makes it 4 | 7"

xdotool mousemove 100 100 mousedown 3 mousemove 120 100 mousemove 140 100 mouseup 3
rw_until 30 split_at 4 7 140 ||
    rw_fail "a drag by 40 pixels did not move the divider to 140, or turned the scene: $(white_columns "$RW_OUT/window.png")"
echo "window: a right-button drag by 40 pixels moves the divider to 140"
xdotool mousemove 140 150 mousedown 3 mousemove 90 150 mouseup 3
rw_until 30 split_at 4 7 90 || rw_fail "a drag back by 50 pixels did not move the divider to 90"
echo "window: and back by 50 to 90"

rw_key c
rw_until 30 window_shows "$pics/7.png" || rw_fail "c did not end the comparison on effect 7"
rw_key c
rw_until 30 window_shows "$pics/6-7.png" ||
    rw_fail "c again is not the screenshot of --compare 6,7 ($(scene_diff "$pics/6-7.png" "$RW_OUT/window.png") pixels differ)"
split_at 6 7 100 || rw_fail "c again did not split at the middle"
echo "window: c ends it on effect 7; c again makes it 6 | 7, split at the middle"
rw_stop
[ ! -s "$RW_OUT/stdout" ] && [ ! -s "$RW_OUT/stderr" ] ||
    rw_fail "the window printed: $(cat "$RW_OUT/stdout" "$RW_OUT/stderr")"
echo "window: passed"
