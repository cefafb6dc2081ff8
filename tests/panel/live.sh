#!/bin/sh
# The panel under --watch: it lives through a save that drops a uniform it
# shows (a note takes the control's place), a save that breaks the program
# (its errors in the panel), r while broken, and the save that mends it,
# after which the scene beside it is the program's own screenshot with the
# setting given back.
set -eu
. tests/live/live.sh
frag=$DATA/shaders/shader4.frag
options="--size 400x400 --method 3 --frozen --shader 4 --uniform heightScale=0.08"
# The panel covers the right 40%; the meter ends at column 40.
panel=160x400+240+0
beside=196x400+44+0

panel_changed() {
    rw_shot "$RW_OUT/now.png" && [ "$(rw_diff "$1" "$RW_OUT/now.png" $panel)" != 0 ]
}
until_panel_changes() {
    rw_until 20 panel_changed "$1" || rw_fail "the panel did not change: $2"
    cp "$RW_OUT/now.png" "$1"
}

"$RW_BIN" $options --screenshot "$RW_OUT/set.png"
live_copy
cp "$frag" "$RW_OUT/shader4.frag"
echo "live: the program with the panel and --watch"
# shellcheck disable=SC2086
rw_open "$DATA" $options --watch --panel
live_until_drawn
rw_shot "$RW_OUT/panel.png"

echo "live: a save that drops heightScale"
sed 's/^uniform float heightScale;.*/const float heightScale = 0.04;/' "$RW_OUT/shader4.frag" >"$frag"
live_until_reloads 1
grep -q "program 4 has no float 'heightScale' now" "$RW_OUT/stderr" ||
    rw_fail "the dropped setting was not said: $(cat "$RW_OUT/stderr")"
until_panel_changes "$RW_OUT/panel.png" "no note of the dropped uniform"
rw_alive "the save that dropped a uniform"

echo "live: a save that breaks the program, and r"
printf 'void main() {\n    gl_FragColor = brightness;\n}\n' >"$frag"
live_until_reloads 2
until_panel_changes "$RW_OUT/panel.png" "no errors listed"
rw_key r
rw_drawn
rw_alive "r while broken"

echo "live: the save that mends it"
cp "$RW_OUT/shader4.frag" "$frag"
live_until_reloads 3
rw_until 20 sh -c "[ \"\$(xdotool getwindowname $RW_WID)\" = Tessaline ]" ||
    rw_fail "the title still names an error"
shows_set() {
    rw_shot "$RW_OUT/now.png" && [ "$(rw_diff "$RW_OUT/set.png" "$RW_OUT/now.png" $beside)" = 0 ]
}
rw_until 20 shows_set || rw_fail "the mended program does not draw with heightScale=0.08"
rw_alive "the mending save"
echo "live: passed"
