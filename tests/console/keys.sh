#!/bin/sh
# Every key against its command: one window is driven by keys, printing its
# state line with p after each; a second, started alike, by the commands of
# the same meaning through its standard input. After each step both print
# the same line, and the second window shows the picture of the program's
# own screenshot of that line (meter aside).
set -eu
. tests/console/console.sh
# A standing rain of quads, as in the command line's key test.
base="--size $size --ticks 60 --frozen --method 2"
# The window's rain is that of the ticks: the screenshots get them too.
rain="--ticks 60"

# key | command | what the window must then show: yes, the line's
# screenshot; overlay, white text in its corner; no, nothing to compare
steps=$(
    cat <<'STEPS'
4|shader 4|yes
0|set 2|yes
bracketright|depth 0.11|yes
bracketright|depth 0.121|yes
bracketleft|depth 0.11|yes
9|set 1|yes
7|shader 7|yes
x|view x|yes
y|view y|yes
minus|fov 50|yes
minus|fov 55|yes
equal|fov 50|yes
z|view z|yes
r|reload|yes
i|overlay on|overlay
i|overlay off|yes
q|method 1|yes
e|method 3|yes
l|orbit on|no
l|orbit off|yes
a|animate on|no
a|animate off|no
STEPS
)

# The light's place after an orbit depends on how long it ran.
unlit() { sed 's/--light [^ ]*//'; }

rw_xserver_start
echo "keys: the window driven by keys"
# shellcheck disable=SC2086
rw_start . $base
rw_wait_window
echo "$steps" | while IFS='|' read -r key command check; do
    before=$(stdout_lines)
    rw_key "$key" p
    rw_until 30 lines_beyond stdout "$before" || rw_fail "p printed nothing after $key"
    sed -n "$((before + 1))p" "$RW_OUT/stdout" >>"$RW_OUT/by-keys"
done
rw_stop
[ ! -s "$RW_OUT/stderr" ] || rw_fail "the keys printed errors: $(cat "$RW_OUT/stderr")"

echo "keys: the window driven by commands"
rw_xserver_start
# shellcheck disable=SC2086
console_start $base
rw_wait_window
n=0
echo "$steps" | while IFS='|' read -r key command check; do
    n=$((n + 1))
    echo "keys: $key against $command"
    send "$command"
    line=$(state_line)
    by_key=$(sed -n "${n}p" "$RW_OUT/by-keys")
    [ "$(echo "$line" | unlit)" = "$(echo "$by_key" | unlit)" ] ||
        rw_fail "after '$command' the state is
  $line
but after the key $key it is
  $by_key"
    if [ "$check" = overlay ]; then
        text_shown() { rw_shot "$RW_OUT/window.png" && [ -n "$(rw_box "$RW_OUT/window.png" white 176x40+24+0)" ]; }
        rw_until 30 text_shown || rw_fail "'$command' showed no text in the corner"
        continue
    fi
    [ "$check" = yes ] || continue
    # shellcheck disable=SC2086
    shoot_state "$RW_OUT/$n.png" "$line" $rain
    # The snaps set exact matrices; --rotate's glRotatef differs from them
    # in the last bits, so a few pixels on edges may round otherwise.
    window_matches() {
        rw_shot "$RW_OUT/window.png"
        [ "$(scene_diff "$RW_OUT/$n.png" "$RW_OUT/window.png" 3%)" -le 1 ] &&
            [ "$(scene_diff "$RW_OUT/$n.png" "$RW_OUT/window.png")" -le 10 ]
    }
    rw_until 30 window_matches ||
        rw_fail "after '$command' the window is not the screenshot of '$line' ($(scene_diff "$RW_OUT/$n.png" "$RW_OUT/window.png") pixels differ)"
done
[ ! -s "$RW_OUT/stderr" ] || rw_fail "the commands printed errors: $(cat "$RW_OUT/stderr")"
rw_stop
echo "keys: passed"
