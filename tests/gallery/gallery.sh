#!/bin/sh
# docs/gallery: scripts/gallery renders its contact sheets again with the real
# program, each effect must add visibly to the one before it in every view and
# on both texture sets (the mean absolute difference of the surface in their
# cells, in levels of 255, at least the minimum below), and the committed
# sheets must be what the script makes, within a rasteriser's rounding (as the
# golden pictures).
set -eu
. tests/e2e/harness.sh
made=$RW_OUT/made
echo "gallery: rendering into a temporary folder"
sh scripts/gallery "$made" >/dev/null

# The sheets' cells are windows of 560 by 420, in four columns and two rows
# with a gap around each and a label under each; the turned surface fills
# this part of a cell.
cell_w=560 cell_h=420
surface=360x220 surface_x=113 surface_y=130

# The surface of effect $2 on the sheet $1, into $3.
surface_of() {
    set -- "$1" "$2" "$3" $(identify -format '%w %h' "$1")
    gap=$((($4 - 4 * cell_w) / 5))
    label=$((($5 - 2 * cell_h - 3 * gap) / 2))
    x=$((gap + ($2 - 1) % 4 * (cell_w + gap) + surface_x))
    y=$((gap + ($2 - 1) / 4 * (cell_h + label + gap) + surface_y))
    convert "$1" -crop $surface+$x+$y +repage "$3"
}

fail=0
# Levels of 255: the mean absolute difference of two pictures.
# compare exits with 1 when the pictures differ, 2 when it could not compare.
mae() {
    out=$(compare -metric MAE "$1" "$2" null: 2>&1) || [ $? -eq 1 ] ||
        { echo "FAIL: compare $1 $2: $out" >&2; return 1; }
    echo "$out" | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p' | awk '{ printf "%.2f", $1 * 255 }'
}

# VIEW EFFECT MINIMUM: what effect N adds to effect N - 1. With the program's
# light, near the eye, the shadows hide behind the relief and effect 8 adds its
# penumbrae and the relief's ambient occlusion; with the light low, shadows.
while read -r view effect minimum; do
    for set in 1 2; do
        a=$made/before.png
        b=$made/after.png
        surface_of "$made/$view-set$set.png" $((effect - 1)) "$a"
        surface_of "$made/$view-set$set.png" $effect "$b"
        d=$(mae "$a" "$b") || { fail=1; continue; }
        echo "gallery: $view, set $set: effect $effect adds $d (at least $minimum)"
        awk "BEGIN { exit !($d >= $minimum) }" || {
            echo "FAIL: effect $effect adds only $d to effect $((effect - 1)) ($view, set $set)" >&2
            fail=1
        }
    done
done <<MINIMA
turned 2 15
turned 3 20
turned 4 4
turned 5 2.5
turned 6 2.5
turned 7 0.7
turned 8 1
low-light 2 15
low-light 3 20
low-light 4 4
low-light 5 2.5
low-light 6 2.5
low-light 7 0.7
low-light 8 4
MINIMA

# At most 0.5 % of the pixels may differ by more than 8 levels in a channel.
count=0
rm "$made/before.png" "$made/after.png"
for picture in "$made"/*.png; do
    name=${picture##*/}
    committed=docs/gallery/$name
    count=$((count + 1))
    [ -f "$committed" ] || { echo "FAIL: $committed is missing" >&2; fail=1; continue; }
    differing=$(compare -metric AE -fuzz 3.2% "$picture" "$committed" null: 2>&1) ||
        [ $? -eq 1 ] || { echo "FAIL: compare $name: $differing" >&2; fail=1; continue; }
    size=$(identify -format '%w %h' "$committed")
    awk -v d="$differing" -v s="$size" 'BEGIN { split(s, wh, " "); exit !(d <= 0.005 * wh[1] * wh[2]) }' || {
        echo "FAIL: $committed differs from what scripts/gallery makes in $differing pixels" >&2
        fail=1
    }
done
committed=$(ls docs/gallery/*.png | wc -l)
[ "$committed" -eq "$count" ] ||
    { echo "FAIL: docs/gallery holds $committed sheets, scripts/gallery makes $count" >&2; fail=1; }
[ $fail -eq 0 ] && echo "gallery: every effect adds to the one before; docs/gallery is current"
exit $fail
