#!/bin/sh
# Every picture carries its view: a screenshot, a contact sheet and a
# recorded frame started again with --view-of give the same picture, the
# window shows it, the command line's own options win over the picture's, and
# a picture that asks for anything but a view is refused in one line.
set -eu
. tests/cli/cli.sh
rw_headless
pics=$RW_OUT/pics
mkdir -p "$pics"
data="$RW_OUT/my data"
rw_copy_data "$data"

echo "view-of: screenshots started again from their pictures"
# options | the ticks, which the view leaves out
while IFS='|' read -r options ticks; do
    eval "set -- $options"
    "$RW_BIN" --headless "$@" --ticks "$ticks" --screenshot "$pics/a.png"
    "$RW_BIN" --headless --view-of "$pics/a.png" --ticks "$ticks" --screenshot "$pics/b.png" \
        2>"$RW_OUT/err" || rw_fail "$options: --view-of ended with $?: $(cat "$RW_OUT/err")"
    cmp -s "$pics/a.png" "$pics/b.png" ||
        rw_fail "$options: $(rw_diff "$pics/a.png" "$pics/b.png") pixels differ"
done <<CASES
--size 96x64 --shader 6 --method 2 --rotate -40,1,0.2,0 --fov 50|40
--size 64x64 --compare 7,8 --divider 0.3 --set 2 --depth 0.07 --bias -0.05 --orbit --light 2,3,6 --uniform heightScale=0.09|0
--size 64x48 --data "$data" --shader 3 --method 3 --frozen|60
--size 200x150 --shader 4 --method 3 --overlay --panel|20
CASES

echo "view-of: a contact sheet"
"$RW_BIN" --headless --size 48x48 --set 2 --rotate 30,0,1,0 --contact-sheet "$pics/sheet.png"
"$RW_BIN" --headless --view-of "$pics/sheet.png" --contact-sheet "$pics/again.png"
cmp -s "$pics/sheet.png" "$pics/again.png" || rw_fail "the contact sheets differ"

echo "view-of: a turntable's frame"
"$RW_BIN" --headless --size 64x64 --method 3 --ticks 150 --frozen --rotate -60,1,0,0 --shader 6 \
    --record "$pics/turn.png" --frames 8 --turntable 360 2>/dev/null
"$RW_BIN" --headless --view-of "$pics/turn-0003.png" --ticks 150 --screenshot "$pics/third.png"
# The rotation comes back as an angle and an axis: an edge may round otherwise.
rw_holds "$(rw_diff "$pics/turn-0003.png" "$pics/third.png" "" 3%) < 20" ||
    rw_fail "the turntable's frame: $(rw_diff "$pics/turn-0003.png" "$pics/third.png") pixels differ"
rw_holds "$(rw_diff "$pics/turn-0000.png" "$pics/third.png") > 100" ||
    rw_fail "the frame's view is the turntable's start"

echo "view-of: the command line's options win"
"$RW_BIN" --headless --size 96x64 --shader 6 --method 2 --screenshot "$pics/a.png"
"$RW_BIN" --headless --view-of "$pics/a.png" --size 48x40 --shader 2 --screenshot "$pics/own.png"
"$RW_BIN" --headless --size 48x40 --shader 2 --method 2 --screenshot "$pics/plain.png"
cmp -s "$pics/own.png" "$pics/plain.png" || rw_fail "the command line's --size and --shader lost"

echo "view-of: a view written after the pixels, by another tool"
convert "$pics/plain.png" -set "rainwright view" "rainwright --shader 3 --size 40x32" "$pics/moved.png"
"$RW_BIN" --headless --view-of "$pics/moved.png" --screenshot "$pics/b.png"
"$RW_BIN" --headless --shader 3 --size 40x32 --screenshot "$pics/c.png"
[ "$(rw_diff "$pics/b.png" "$pics/c.png")" = 0 ] || rw_fail "the moved view was not taken"

echo "view-of: what is refused"
# view | why
while IFS='|' read -r view why; do
    convert "$pics/plain.png" -set "rainwright view" "$view" "$pics/evil.png"
    status=0
    "$RW_BIN" --headless --view-of "$pics/evil.png" --screenshot "$pics/b.png" >"$RW_OUT/out" \
        2>"$RW_OUT/err" || status=$?
    [ $status = 2 ] || rw_fail "$view: status $status"
    [ "$(head -n 1 "$RW_OUT/err")" = "rainwright: --view-of '$pics/evil.png': $why" ] ||
        rw_fail "$view: said $(cat "$RW_OUT/err")"
    [ ! -e "$RW_OUT/touched" ] && [ ! -e "$pics/written.png" ] || rw_fail "$view ran"
done <<CASES
rainwright --shader 3 --screenshot $pics/written.png|refused: '--screenshot' is not an option of the view
rainwright --record $pics/written.png --frames 1|refused: '--record' is not an option of the view
rainwright -e quit|refused: '-e' is not an option of the view
rainwright --console|refused: '--console' is not an option of the view
rainwright -display :0|refused: '-display' is not an option of the view
rainwright --data \$(touch $RW_OUT/touched)|refused: '\$' is not in what a state line writes
rainwright --shader 3; touch $RW_OUT/touched|refused: ';' is not in what a state line writes
sh -c 'touch $RW_OUT/touched'|refused: it is not a rainwright command line
CASES
# A view's values are checked as the command line's.
convert "$pics/plain.png" -set "rainwright view" "rainwright --shader 9" "$pics/evil.png"
status=0
"$RW_BIN" --headless --view-of "$pics/evil.png" --screenshot "$pics/b.png" 2>"$RW_OUT/err" ||
    status=$?
[ $status = 2 ] && [ "$(head -n 1 "$RW_OUT/err")" = "rainwright: --shader: '9' is not a whole number from 1 to 8" ] ||
    rw_fail "--shader 9: status $status: $(cat "$RW_OUT/err")"
# picture | why
while IFS='|' read -r picture why; do
    status=0
    "$RW_BIN" --headless --view-of "$picture" --screenshot "$pics/b.png" 2>"$RW_OUT/err" ||
        status=$?
    [ $status = 2 ] && [ "$(head -n 1 "$RW_OUT/err")" = "rainwright: --view-of '$picture': $why" ] ||
        rw_fail "$picture: status $status: $(cat "$RW_OUT/err")"
done <<CASES
images/rain.png|it holds no view (no 'rainwright view' text)
shaders/shader1.vert|it is not a PNG picture
$pics/missing.png|cannot read it: No such file or directory
CASES

echo "view-of: the window shows the picture's view"
"$RW_BIN" --headless --size $size --shader 7 --method 3 --frozen --rotate -30,1,0,0 \
    --screenshot "$pics/window.png"
rw_open . --view-of "$pics/window.png"
rw_drawn
window_shows "$pics/window.png" || rw_fail "the window shows another view"
rw_stop
echo "view-of: passed"
