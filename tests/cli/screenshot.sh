#!/bin/sh
# The screenshot file: an 8-bit RGB PNG of the window's size, the same bytes
# for the same arguments, the meter's outline with an empty bar, at the ends
# of the options' ranges too; and the window system's options reach GLUT.
set -eu
. tests/cli/cli.sh
rw_xserver_start

# Width, height, bit depth and colour type from the PNG header.
png_header() {
    od -A n -t u1 -j 16 -N 10 "$1" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8, $9, $10 }'
}

# size | options, each run twice
cases=$(
    cat <<'CASES'
200x200|--method 2 --ticks 80 --rotate 30,1,0,0 --shader 6
200x200|--method 3 --ticks 120 --orbit --set 2 --shader 8
200x200|--method 1 --ticks 40 --shader 4
320x96|--method 3 --ticks 100
CASES
)
echo "$cases" | while IFS='|' read -r size options; do
    echo "screenshot: $size $options"
    shoot_ok "$RW_OUT/first.png" $options
    # shellcheck disable=SC2086
    shoot_ok "$RW_OUT/second.png" $options
    cmp -s "$RW_OUT/first.png" "$RW_OUT/second.png" || rw_fail "two runs gave different bytes"
    w=${size%x*} h=${size#*x}
    [ "$(png_header "$RW_OUT/first.png")" = "$w $h 8 2" ] ||
        rw_fail "the header says $(png_header "$RW_OUT/first.png"), not $w $h, 8-bit RGB"
    # The meter has measured nothing in the first frame: outline, no bar.
    [ -n "$(rw_box "$RW_OUT/first.png" white 24x$h+0+0)" ] || rw_fail "no meter outline"
    [ -z "$(rw_box "$RW_OUT/first.png" red 24x$h+0+0)" ] || rw_fail "the meter shows a bar"
done

# The ends of --size's range, 1 and 16384 on either side, and a small window.
# Only the header is read: ImageMagick refuses pictures that wide.
for side in 10x10 1x1 16384x16 16x16384; do
    echo "screenshot: a window of $side"
    (size=$side && shoot_ok "$RW_OUT/side.png" --method 3)
    [ "$(png_header "$RW_OUT/side.png")" = "${side%x*} ${side#*x} 8 2" ] ||
        rw_fail "the picture of $side has the header $(png_header "$RW_OUT/side.png")"
done

echo "screenshot: --ticks 0, the end of its range, runs no tick"
shoot_ok "$RW_OUT/no-ticks.png" --method 3 --ticks 0
shoot_ok "$RW_OUT/plain.png" --method 3
cmp -s "$RW_OUT/no-ticks.png" "$RW_OUT/plain.png" || rw_fail "--ticks 0 changed the picture"

echo "screenshot: -display reaches GLUT"
display=$DISPLAY
(unset DISPLAY && "$RW_BIN" -display "$display" --size $size --method 3 \
    --screenshot "$RW_OUT/display.png") || rw_fail "-display $display did not open the window"
shoot_ok "$RW_OUT/plain.png" --method 3
cmp -s "$RW_OUT/display.png" "$RW_OUT/plain.png" || rw_fail "-display changed the picture"
# A display that cannot be opened leaves the screenshot to the offscreen
# context (tests/cli/headless.sh): the same picture.
(unset DISPLAY && "$RW_BIN" -display :none --size $size --method 3 \
    --screenshot "$RW_OUT/none.png") || rw_fail "-display :none gave no offscreen picture"
cmp -s "$RW_OUT/none.png" "$RW_OUT/plain.png" || rw_fail "the offscreen picture is another"

echo "screenshot: -geometry places the window, --size sizes it"
rw_start . -geometry 300x300+40+50 --size 120x90 --method 3
# Found, not moved as rw_wait_window would.
window_found() {
    RW_WID=$(xdotool search --onlyvisible --name '^Tessaline$' 2>/dev/null | head -n 1) &&
        [ -n "$RW_WID" ]
}
rw_until 30 window_found || rw_fail "no window with -geometry"
geometry=$(xdotool getwindowgeometry "$RW_WID" | sed -n 's/^ *\(Position\|Geometry\): \([^ ]*\).*/\2/p')
[ "$(echo $geometry)" = "40,50 120x90" ] || rw_fail "-geometry gave a window at $(echo $geometry)"
rw_stop
echo "screenshot: passed"
