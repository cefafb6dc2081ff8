#!/bin/sh
# The view under stress: zoom to both limits, windows of other shapes, and the
# axis snaps pressed in the middle of a drag. The program must stay up, print
# nothing and keep drawing, with the picture filling the new window.
set -eu
. tests/e2e/harness.sh

# Width and height of the window's screenshot.
shot_size() {
    rw_shot "$RW_OUT/shot.png"
    identify -format '%w %h' "$RW_OUT/shot.png"
}

# Bounding box "x0 y0 x1 y1" of what is drawn within AREA (WxH+X+Y) of the
# last shot, the light marker left out; empty if nothing.
drawn_box() {
    convert "$RW_OUT/shot.png" -crop "$1" +repage -fill black -opaque yellow -threshold 0 \
        -depth 8 txt:- |
        awk -v area="$1" -F '[,: ]+' '
            NR > 1 && $0 !~ /#000000/ {
                if (n++ == 0) { x0 = x1 = $1; y0 = y1 = $2 }
                if ($1 < x0) x0 = $1; if ($1 > x1) x1 = $1
                if ($2 < y0) y0 = $2; if ($2 > y1) y1 = $2
            }
            END { split(area, a, /[x+]/)
                  if (n) print a[3] + x0, a[4] + y0, a[3] + x1, a[4] + y1 }'
}

# Within two pixels.
near() { rw_holds "$1 - $2 <= 2 && $2 - $1 <= 2"; }

# The picture fills a window of W by H: the meter's outline spans the overlay
# from 5 to 10 % of the width and 5 to 95 % of the height, and the test square,
# 10 units wide 20 units away under a field of view of 45 degrees, spans the
# middle 60 % of the height, centred, as wide as it is high, cut by the sides.
expect_filled() {
    w=$1 h=$2
    box=$(rw_box "$RW_OUT/shot.png" white)
    set -- $box
    [ $# = 4 ] && near "$1" "$((w / 20 - 1))" && near "$3" "$((w / 10 - 1))" &&
        near "$2" "$((h / 20))" && near "$4" "$((h * 19 / 20))" ||
        rw_fail "in $w by $h the meter's outline is at ($box)"
    box=$(drawn_box "1x$h+$((w / 2))+0")
    set -- $box
    [ $# = 4 ] && near "$2" "$((h / 5))" && near "$4" "$((h * 4 / 5 - 1))" ||
        rw_fail "in $w by $h the square's middle column is at ($box)"
    left=$((w / 10 + 2))
    box=$(drawn_box "$((w - left))x1+$left+$((h * 3 / 10))")
    set -- $box
    half=$((h * 3 / 10))
    x0=$((w / 2 - half)) x1=$((w / 2 + half - 1))
    [ $x0 -ge $left ] || x0=$left
    [ $x1 -lt "$w" ] || x1=$((w - 1))
    [ $# = 4 ] && near "$1" $x0 && near "$3" $x1 ||
        rw_fail "in $w by $h the square's row at 30 % is at ($box), not ($x0 .. $x1)"
}

rw_open .
# Point sprites: lit spheres would take seconds a frame on a software
# renderer. The rain frozen while it is still at the centre, clear of the
# square's edges that the shots measure.
rw_key e a

i=0
while [ $i -lt 25 ]; do rw_key minus; i=$((i + 1)); done
rw_drawn
rw_alive "zooming out past 150 degrees"
i=0
while [ $i -lt 35 ]; do rw_key equal; i=$((i + 1)); done
rw_drawn
rw_alive "zooming in past 0 degrees"
i=0
while [ $i -lt 9 ]; do rw_key minus; i=$((i + 1)); done

for size in "1000 500" "300 700" "1 1" "800 800"; do
    # shellcheck disable=SC2086
    xdotool windowsize "$RW_WID" $size
    rw_drawn
    rw_alive "resizing to $size"
    [ "$(shot_size)" = "$size" ] || rw_fail "window is $(shot_size), not $size"
    [ "$size" = "1 1" ] || expect_filled $size
done

rw_key a
xdotool mousemove --window "$RW_WID" 400 400 mousedown 1
for key in x y z; do
    xdotool mousemove --window "$RW_WID" 430 410
    rw_key "$key"
    xdotool mousemove --window "$RW_WID" 380 420
    sleep 0.3
done
xdotool mouseup 1
rw_drawn
rw_alive "snapping during a drag"

# The last drag step's turn stopped at the release: the picture stands still
# apart from the rain, and the scene is still there after the snaps.
rw_key a z
rw_drawn
rw_shot "$RW_OUT/a.png"
rw_drawn
rw_shot "$RW_OUT/b.png"
diff=$(rw_diff "$RW_OUT/a.png" "$RW_OUT/b.png" 600x800+100+0)
[ "$diff" = 0 ] || rw_fail "the scene still turns after the release ($diff pixels changed)"

rw_stop
rw_quiet
echo "view: passed"
