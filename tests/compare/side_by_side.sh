#!/bin/sh
# The comparison in the program's own screenshots: left of the divider's line
# the picture of effect A alone, right of it that of effect B, pixel for
# pixel, in every view, light and texture set; the line itself white from
# top to bottom. With one effect on both sides, everything but the line is
# that effect's picture: the rain, the light marker and the meter are drawn
# once, as always.
set -eu
. tests/cli/cli.sh
# The scripted modes need no display server: they draw offscreen.
rw_headless
pics=$RW_OUT/pictures
mkdir -p "$pics"

# The window is 200 wide: the divider's column is 100, its line 99 and 100.
left=99x200+0+0
right=99x200+101+0
line=2x200+99+0

# Pixels that differ in AREA between two pictures.
area_diff() {
    d=$(compare -metric AE -extract "$3" "$1" "$2" null: 2>&1 || true)
    echo "${d%% *}"
}

# A,B | the options both pictures share. Program 4 and 6 read heightScale,
# which the left side must be given although key 4 was never pressed.
cases=$(
    cat <<'CASES'
4,5|--method 3
2,8|--method 2 --ticks 60 --set 2 --rotate 62,-0.86,0.23,0.45
4,6|--method 3 --set 2 --light 3,-4,-7 --rotate 50,1,0,0
7,3|--method 3 --ticks 120 --orbit --rotate -30,0,1,0
CASES
)
echo "$cases" | while IFS='|' read -r pair options; do
    a=${pair%,*} b=${pair#*,}
    echo "side by side: $a, $b with $options"
    # shellcheck disable=SC2086
    {
        shoot_ok "$pics/both.png" --compare "$pair" $options
        shoot_ok "$pics/a.png" --shader "$a" $options
        shoot_ok "$pics/b.png" --shader "$b" $options
    }
    rw_holds "$(area_diff "$pics/a.png" "$pics/b.png" $left) > 100 &&
        $(area_diff "$pics/a.png" "$pics/b.png" $right) > 100" ||
        rw_fail "effects $a and $b look alike here: the comparison would show nothing"
    [ "$(area_diff "$pics/both.png" "$pics/a.png" $left)" = 0 ] ||
        rw_fail "left of the line is not effect $a alone: $(area_diff "$pics/both.png" "$pics/a.png" $left) pixels differ"
    [ "$(area_diff "$pics/both.png" "$pics/b.png" $right)" = 0 ] ||
        rw_fail "right of the line is not effect $b alone: $(area_diff "$pics/both.png" "$pics/b.png" $right) pixels differ"
done

echo "side by side: the line, where no rain crosses it"
shoot_ok "$pics/both.png" --compare 4,5 --method 3
convert -size 200x200 xc:white "$pics/white.png"
[ "$(area_diff "$pics/both.png" "$pics/white.png" $line)" = 0 ] || rw_fail "the line is not white from top to bottom"

echo "side by side: one effect on both sides draws the rest once"
shoot_ok "$pics/both.png" --compare 6,6 --method 3 --ticks 120 --orbit
shoot_ok "$pics/one.png" --shader 6 --method 3 --ticks 120 --orbit
for area in $left $right; do
    [ "$(area_diff "$pics/both.png" "$pics/one.png" "$area")" = 0 ] ||
        rw_fail "6,6 is not effect 6 alone in $area: $(area_diff "$pics/both.png" "$pics/one.png" "$area") pixels differ"
done
echo "side by side: passed"
