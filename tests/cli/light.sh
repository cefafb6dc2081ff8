#!/bin/sh
# The light presets: --light places light 0 and its marker in eye space, as
# the start does with (4, 0, 5); --orbit with --ticks moves it as the timer
# would; a window started with --orbit orbits.
set -eu
. tests/cli/cli.sh
rw_xserver_start
# Quads, frozen after any ticks: frames are quick, the marker keeps its plain
# size, and the rain stands where the ticks left it.
still="--frozen --method 2"

# The camera is 20 from the origin with a field of view of 45 degrees: a
# point (X, Y, Z) lands at W/2 (1 + c X / (a (20 - Z))) across and
# H/2 (1 - c Y / (20 - Z)) down, c = cot 22.5 degrees, a = W / H.
# size | options | X Y Z where the marker must be
cases=$(
    cat <<'CASES'
200x200||4 0 5
200x200|--light 4,0,5|4 0 5
200x200|--light 0,4,5|0 4 5
200x200|--light -2,-2,10|-2 -2 10
240x160|--light 4,0,5|4 0 5
200x200|--ticks 157|4 0 5
200x200|--orbit|4 0 5
200x200|--orbit --ticks 157|0.0031853 4 5
200x200|--light 0,0,2 --orbit --ticks 157|0.0031853 4 2
CASES
)
echo "$cases" | while IFS='|' read -r shape options position; do
    echo "light: $shape $options"
    # shellcheck disable=SC2086
    size=$shape shoot_ok "$RW_OUT/light.png" $still $options
    set -- $(identify -format '%w %h' "$RW_OUT/light.png") $position
    w=$1 h=$2
    [ "$shape" = "${w}x$h" ] || rw_fail "the picture is ${w}x$h, not $shape"
    x=$(awk -v w="$w" -v h="$h" -v X="$3" -v Z="$5" \
        'BEGIN { print w / 2 * (1 + 2.41421356 * X / (w / h * (20 - Z))) }')
    y=$(awk -v h="$h" -v Y="$4" -v Z="$5" 'BEGIN { print h / 2 * (1 - 2.41421356 * Y / (20 - Z)) }')
    set -- $(rw_centre "$RW_OUT/light.png" yellow "$((w - 24))x$h+24+0") none
    [ "$1" != none ] || rw_fail "no light marker"
    rw_holds "($1 - $x) ^ 2 < 1 && ($2 - $y) ^ 2 < 1" ||
        rw_fail "the marker is at $1, $2, not at $x, $y"
done

echo "light: the default position is the start's, and the light moves with --light"
# Program 3 lights the surface per pixel (program 1 only textures it).
shoot_ok "$RW_OUT/default.png" $still --shader 3
shoot_ok "$RW_OUT/same.png" $still --shader 3 --light 4,0,5
cmp -s "$RW_OUT/default.png" "$RW_OUT/same.png" || rw_fail "--light 4,0,5 changed the picture"
shoot_ok "$RW_OUT/other.png" $still --shader 3 --light -4,0,5
# The marker covers about a hundred pixels; the light's move relights the surface.
rw_holds "$(scene_diff "$RW_OUT/default.png" "$RW_OUT/other.png") > 2000" ||
    rw_fail "--light -4,0,5 did not relight the surface"

echo "light: a window started with --orbit orbits"
rw_open . --size $size $still --orbit
moved() {
    rw_shot "$RW_OUT/window.png"
    set -- $(rw_centre "$RW_OUT/window.png" yellow $scene) 164.4
    rw_holds "($1 - 164.4) ^ 2 > 100"
}
rw_until 30 moved || rw_fail "the light did not leave (4, 0, 5)"
echo "light: passed"
