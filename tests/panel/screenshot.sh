#!/bin/sh
# The panel in the program's own pictures: --panel draws it into the
# screenshot, in a window and offscreen the same bytes; it lies over the
# right edge and leaves the scene left of it as it is without it, in a
# window too small for it too; `panel on` draws what --panel draws; a
# program that does not build shows its errors there.
set -eu
. tests/cli/cli.sh
rw_xserver_start
shots=$RW_OUT/shots
mkdir -p "$shots"

# The box "x0 y0 x1 y1" of the pixels that differ between two pictures.
differing_box() {
    compare "$1" "$2" -compose src -highlight-color white -lowlight-color black \
        "$RW_OUT/diff.png" 2>/dev/null || true
    rw_box "$RW_OUT/diff.png" white
}

# size | options | the panel's leftmost column at least (a share of the width)
while IFS='|' read -r wsize options share; do
    echo "screenshot: $wsize $options"
    # shellcheck disable=SC2086
    set -- --size $wsize $options
    "$RW_BIN" "$@" --screenshot "$shots/plain.png"
    "$RW_BIN" "$@" --panel --screenshot "$shots/window.png" >"$RW_OUT/out" 2>&1 ||
        rw_fail "--panel $*: $(cat "$RW_OUT/out")"
    [ ! -s "$RW_OUT/out" ] || rw_fail "--panel $* printed: $(cat "$RW_OUT/out")"
    "$RW_BIN" "$@" --panel --headless --screenshot "$shots/offscreen.png" ||
        rw_fail "--panel --headless $* failed"
    cmp -s "$shots/window.png" "$shots/offscreen.png" ||
        rw_fail "$*: offscreen, $(rw_diff "$shots/window.png" "$shots/offscreen.png") pixels differ"
    box=$(differing_box "$shots/plain.png" "$shots/window.png")
    [ -n "$box" ] || rw_fail "$*: no panel in the picture"
    width=${wsize%x*}
    x0=${box%% *}
    rw_holds "$x0 >= $share * $width && $x0 > 0" ||
        rw_fail "$*: the panel reaches column $x0 of $width (box $box)"
done <<CASES
200x200|--shader 4|0.6
800x800|--compare 6,7 --method 3 --ticks 60|0.6
320x120|--shader 5 --ticks 30 --method 2|0.6
60x60|--shader 2|0
16x16||0
CASES

echo "screenshot: the command panel on draws what --panel draws"
shoot_ok "$shots/option.png" --shader 6 --panel
shoot_ok "$shots/command.png" --shader 6 -e "panel on"
cmp -s "$shots/option.png" "$shots/command.png" ||
    rw_fail "panel on: $(rw_diff "$shots/option.png" "$shots/command.png") pixels differ"
shoot_ok "$shots/off.png" --shader 6 --panel -e "panel off"
shoot_ok "$shots/plain.png" --shader 6
cmp -s "$shots/off.png" "$shots/plain.png" || rw_fail "panel off left something"

echo "screenshot: a program that does not build lists its errors"
rw_copy_data "$RW_OUT/data"
sed 's/^void main/void main() { undeclared = 1; }\nvoid unused/' shaders/shader4.frag \
    >"$RW_OUT/data/shaders/shader4.frag"
shoot "$shots/broken.png" --data "$RW_OUT/data" --shader 4 --panel
[ $status = 1 ] || rw_fail "a broken program's screenshot ended with $status"
grep -q "undeclared" "$RW_OUT/shot.out" || rw_fail "no error: $(cat "$RW_OUT/shot.out")"
shoot_ok "$shots/built.png" --shader 4 --panel
# The panel's part of the 200 by 200 picture: the right 40%.
[ "$(rw_diff "$shots/built.png" "$shots/broken.png" 80x200+120+0)" != 0 ] ||
    rw_fail "the panel shows no errors"
echo "screenshot: passed"
