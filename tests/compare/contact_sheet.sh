#!/bin/sh
# The contact sheet against the program's own screenshots: each of its eight
# cells is the screenshot of that effect with the same options, pixel for
# pixel, but for the meter, which a sheet leaves out; under each cell a label
# of its own; the same bytes for the same arguments; a failed build still
# gives the sheet, with status 1; a sheet too large for a picture none.
set -eu
. tests/cli/cli.sh
# The scripted modes need no display server: they draw offscreen.
rw_headless
pics=$RW_OUT/pictures
mkdir -p "$pics"
w=${size%x*} h=${size#*x}

# The layout follows from the sheet's size: four columns and two rows of
# cells of the window's size, a gap around each, a label strip under each.
layout() {
    set -- $(identify -format '%w %h' "$1")
    gap=$((($1 - 4 * w) / 5))
    label=$((($2 - 2 * h - 3 * gap) / 2))
}
cell_x() { echo $((gap + ($1 - 1) % 4 * (w + gap))); }
cell_y() { echo $((gap + ($1 - 1) / 4 * (h + label + gap))); }

# The options the sheet and the screenshots share.
cases=$(
    cat <<'CASES'
--method 3 --ticks 80
--method 2 --ticks 40 --set 2 --rotate 62,-0.86,0.23,0.45 --light 3,-4,-7
CASES
)
echo "$cases" | while read -r options; do
    echo "contact sheet: $options"
    sheet=$pics/sheet.png
    status=0
    # shellcheck disable=SC2086
    "$RW_BIN" --size $size $options --contact-sheet "$sheet" >"$RW_OUT/out" 2>&1 || status=$?
    [ $status = 0 ] && [ ! -s "$RW_OUT/out" ] || rw_fail "the sheet ended with $status: $(cat "$RW_OUT/out")"
    # shellcheck disable=SC2086
    "$RW_BIN" --size $size $options --contact-sheet "$pics/again.png"
    cmp -s "$sheet" "$pics/again.png" || rw_fail "two runs gave different sheets"
    layout "$sheet"
    rw_holds "$gap > 0 && $label > 0" || rw_fail "a sheet of $(identify -format '%wx%h' "$sheet") has no room for gaps and labels"
    for effect in 1 2 3 4 5 6 7 8; do
        # shellcheck disable=SC2086
        shoot_ok "$pics/$effect.png" $options --shader $effect
        x=$(cell_x $effect) y=$(cell_y $effect)
        convert "$sheet" -crop ${size}+$x+$y +repage "$pics/cell.png"
        [ "$(scene_diff "$pics/cell.png" "$pics/$effect.png")" = 0 ] ||
            rw_fail "cell $effect is not effect $effect's screenshot: $(scene_diff "$pics/cell.png" "$pics/$effect.png") pixels differ"
        # Where the screenshot has the meter's outline, the cell has none.
        [ -n "$(rw_box "$pics/$effect.png" white $meter)" ] && [ -z "$(rw_box "$pics/cell.png" white $meter)" ] ||
            rw_fail "cell $effect shows the meter"
        convert "$sheet" -crop ${w}x$label+$x+$((y + h)) +repage "$pics/label$effect.png"
        [ -n "$(rw_box "$pics/label$effect.png" white)" ] || rw_fail "cell $effect has no label"
    done
    [ "$(md5sum "$pics"/label?.png | cut -d' ' -f1 | sort -u | wc -l)" = 8 ] ||
        rw_fail "two cells have the same label"
done

echo "contact sheet: a program that does not build"
data=$RW_OUT/data
mkdir -p "$data"
cp -R shaders images "$data"
echo "this is not GLSL" >"$data/shaders/shader3.frag"
status=0
"$RW_BIN" --data "$data" --size $size --method 3 --contact-sheet "$pics/broken.png" \
    >"$RW_OUT/out" 2>&1 || status=$?
[ $status = 1 ] || rw_fail "a sheet with a broken program ended with $status"
[ -s "$pics/broken.png" ] || rw_fail "no sheet was written beside the broken program"

echo "contact sheet: too large"
status=0
"$RW_BIN" --size 4200x20 --method 3 --contact-sheet "$pics/huge.png" >"$RW_OUT/out" 2>&1 || status=$?
[ $status = 1 ] && grep -q "more than 16384 a side" "$RW_OUT/out" ||
    rw_fail "a sheet of four 4200-pixel cells ended with $status: $(cat "$RW_OUT/out")"
[ ! -e "$pics/huge.png" ] || rw_fail "a sheet too large was written"
echo "contact sheet: passed"
