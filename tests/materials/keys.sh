#!/bin/sh
# The interactive run: a material that fails is left out with its message and
# the program runs on; the key s steps through every set that can be shown,
# the shipped ones first, saying each on standard output, and the window
# shows each; keys 9 and 0 still select sets 1 and 2, now said too.
set -eu
. tests/cli/cli.sh
. tests/materials/materials.sh
m=$RW_OUT/m
mkdir -p "$m"
# Its heights in its alpha, a ramp.
convert -size 64x64 xc:'rgb(0,0,255)' \( -size 64x64 gradient: \) -alpha off -compose CopyOpacity \
    -composite PNG32:"$m/blue.png"
convert -size 64x64 xc:'rgb(0,255,0)' "$m/green_color.png"
convert -size 64x64 xc:gray50 "$m/green_disp.png"
printf 'not a picture' >"$m/broken.png"

rw_xserver_start
rw_start . --size 200x200 --method 3 --frozen --shader 1 \
    --material "colour=$m/blue.png" --material "colour=$m/broken.png" --material "$m"
rw_wait_window
rw_drawn
grep -q -x -F "$m/broken.png: error: is neither a PNG nor a JPEG file; set 4 broken is left out" \
    "$RW_OUT/stderr" || rw_fail "no message for the broken material: $(cat "$RW_OUT/stderr")"
[ "$(lines_of ': colour ' "$RW_OUT/stdout")" = 2 ] || rw_fail "not two loaded: $(cat "$RW_OUT/stdout")"

# The square in a colour: program 1 paints the colour map unlit.
shows() {
    rw_shot "$RW_OUT/window.png"
    [ -n "$(rw_box "$RW_OUT/window.png" "$1" $scene)" ]
}

said=0
# key, the line it brings, the colour the square shows
while IFS='|' read -r key line colour; do
    rw_key "$key"
    said=$((said + 1))
    rw_until 20 test "$(wc -l <"$RW_OUT/stdout")" -ge $((2 + said)) ||
        rw_fail "key $key: nothing said"
    got=$(tail -n 1 "$RW_OUT/stdout")
    [ "$got" = "$line" ] || rw_fail "key $key said '$got', not '$line'"
    rw_drawn
    [ "$colour" = - ] || shows "$colour" || rw_fail "key $key: the square is not $colour"
done <<TABLE
s|set 2 of 5: images/2-heightmap.png, images/2-normalmap.png|-
s|set 3 of 5: blue|rgb(0,0,255)
s|set 5 of 5: m|rgb(0,255,0)
s|set 1 of 5: images/1-heightmap.png, images/1-normalmap.png|-
0|set 2 of 5: images/2-heightmap.png, images/2-normalmap.png|-
9|set 1 of 5: images/1-heightmap.png, images/1-normalmap.png|-
TABLE
kill -0 "$RW_PID" || rw_fail "the program ended"
rw_stop
[ "$(grep -c -v 'is left out$' "$RW_OUT/stderr")" = 0 ] || rw_fail "stderr: $(cat "$RW_OUT/stderr")"

echo "keys: without materials, s steps between the shipped sets"
rw_xserver_start
rw_start . --size 200x200 --method 3 --frozen
rw_wait_window
rw_drawn
rw_key 9 0 9
rw_drawn
[ ! -s "$RW_OUT/stdout" ] || rw_fail "keys 9 and 0 said something without materials"
rw_key s
rw_until 20 test -s "$RW_OUT/stdout" || rw_fail "s said nothing"
[ "$(cat "$RW_OUT/stdout")" = "set 2 of 2: images/2-heightmap.png, images/2-normalmap.png" ] ||
    rw_fail "s said $(cat "$RW_OUT/stdout")"
echo "keys: passed"
