#!/bin/sh
# The scripted modes without a display server: with --headless, with no
# DISPLAY and with a display that does not answer, they draw offscreen, and
# what they write is what they write in a window, byte for byte: screenshots
# of every drawing method (method 1's spheres are the program's own there),
# contact sheets, -e sequences, and --check's statuses and lines. The
# interactive run without a display ends with status 3 and one line.
set -eu
. tests/cli/cli.sh
rw_xserver_start
shots=$RW_OUT/shots
mkdir -p "$shots"

# How a run is without a window: --headless under the server, no DISPLAY, or
# a display that does not answer.
run_without() {
    case $1 in
    headless) shift && "$RW_BIN" --headless "$@" ;;
    unset) shift && (unset DISPLAY && exec "$RW_BIN" "$@") ;;
    silent) shift && "$RW_BIN" -display :19999 "$@" ;;
    esac
}

echo "headless: screenshots against the window's"
# how | options
while IFS='|' read -r how options; do
    echo "headless: $how $options"
    eval "set -- $options"
    "$RW_BIN" "$@" --screenshot "$shots/window.png" || rw_fail "windowed $options failed"
    run_without "$how" "$@" --screenshot "$shots/offscreen.png" >"$RW_OUT/out" 2>&1 ||
        rw_fail "$how $options: $(cat "$RW_OUT/out")"
    [ ! -s "$RW_OUT/out" ] || rw_fail "$how $options printed: $(cat "$RW_OUT/out")"
    cmp -s "$shots/window.png" "$shots/offscreen.png" ||
        rw_fail "$how $options: $(rw_diff "$shots/window.png" "$shots/offscreen.png") pixels differ"
done <<CASES
headless|--size 200x200 --method 1 --ticks 60 --shader 4
headless|--size 200x200 --method 2 --ticks 80 --rotate 30,1,0,0 --shader 6
headless|--size 200x200 --method 3 --ticks 120 --orbit --set 2 --shader 8
unset|--size 320x96 --method 1 --ticks 100 --light 3,-4,-7 --shader 7
silent|--size 96x200 --method 3 --ticks 90 --compare 2,5
headless|--size 7x5 --method 2 --ticks 30
headless|--size 200x150 --method 3 --ticks 50 -e 'overlay on'
CASES

echo "headless: frames drawn before the screenshot"
# The meter measures the wall clock, which frames drawn before the picture
# let it do: under load the two runs' bars differ; the scenes may not.
options="--size 200x150 --method 3 --ticks 50 -e frames\ 3"
eval "set -- $options"
"$RW_BIN" "$@" --screenshot "$shots/window.png" || rw_fail "windowed $options failed"
run_without headless "$@" --screenshot "$shots/offscreen.png" || rw_fail "headless $options failed"
[ "$(rw_diff "$shots/window.png" "$shots/offscreen.png" 176x150+24+0)" = 0 ] ||
    rw_fail "frames: $(rw_diff "$shots/window.png" "$shots/offscreen.png" 176x150+24+0) pixels differ"

echo "headless: a contact sheet"
"$RW_BIN" --size 64x48 --method 3 --ticks 40 --contact-sheet "$shots/window-sheet.png"
run_without unset --size 64x48 --method 3 --ticks 40 --contact-sheet "$shots/offscreen-sheet.png"
cmp -s "$shots/window-sheet.png" "$shots/offscreen-sheet.png" || rw_fail "the sheets differ"

echo "headless: -e commands that end in quit"
run_without unset --size 64x64 --method 3 -e 'shader 5' -e 'frames 2' \
    -e "screenshot $shots/sequence.png" -e state -e quit >"$RW_OUT/out" 2>"$RW_OUT/err" ||
    rw_fail "the sequence ended with $?: $(cat "$RW_OUT/err")"
[ "$(head -n 1 "$RW_OUT/out")" = "wrote $shots/sequence.png" ] || rw_fail "said $(cat "$RW_OUT/out")"
sed -n 2p "$RW_OUT/out" | grep -q -- "--shader 5 .* --size 64x64$" || rw_fail "state: $(cat "$RW_OUT/out")"
"$RW_BIN" --size 64x64 --method 3 --shader 5 --ticks 2 --screenshot "$shots/five.png"
[ "$(scene_diff "$shots/sequence.png" "$shots/five.png")" = 0 ] ||
    rw_fail "the sequence's screenshot is not program 5 after two frames"

echo "headless: -e commands of a window that is not square"
run_without unset --size 80x48 --method 3 -e "screenshot $shots/wide.png" -e state -e quit \
    >"$RW_OUT/out" 2>"$RW_OUT/err" || rw_fail "the wide sequence ended with $?: $(cat "$RW_OUT/err")"
[ "$(identify -format '%wx%h' "$shots/wide.png")" = 80x48 ] ||
    rw_fail "the wide screenshot is $(identify -format '%wx%h' "$shots/wide.png")"
sed -n 2p "$RW_OUT/out" | grep -q -- "--size 80x48$" || rw_fail "the wide state: $(cat "$RW_OUT/out")"

echo "headless: --check as under the server"
data=$RW_OUT/data
rw_copy_data "$data"
# what is broken | the status
while IFS='|' read -r broken expected; do
    echo "headless: --check, $broken"
    rw_copy_data "$data"
    (cd "$data" && eval "$broken")
    status=0
    "$RW_BIN" --data "$data" --check >"$RW_OUT/x.out" 2>"$RW_OUT/x.err" || status=$?
    [ $status = "$expected" ] || rw_fail "under the server, $broken: status $status"
    for how in unset silent; do
        status=0
        run_without $how --data "$data" --check >"$RW_OUT/o.out" 2>"$RW_OUT/o.err" || status=$?
        [ $status = "$expected" ] || rw_fail "$how, $broken: status $status: $(cat "$RW_OUT/o.err")"
        cmp -s "$RW_OUT/x.out" "$RW_OUT/o.out" && cmp -s "$RW_OUT/x.err" "$RW_OUT/o.err" ||
            rw_fail "$how, $broken: said $(cat "$RW_OUT/o.out" "$RW_OUT/o.err"), not $(cat "$RW_OUT/x.out" "$RW_OUT/x.err")"
    done
done <<CASES
true|0
echo 'not glsl' >>shaders/shader5.frag|1
rm images/rain.png|1
CASES

echo "headless: the interactive run without a display"
for how in unset silent; do
    status=0
    run_without $how --size 64x64 >"$RW_OUT/out" 2>"$RW_OUT/err" || status=$?
    [ $status = 3 ] || rw_fail "$how: the interactive run ended with $status"
    [ ! -s "$RW_OUT/out" ] && [ "$(wc -l <"$RW_OUT/err")" = 1 ] &&
        grep -q '^rainwright: no display could be opened: ' "$RW_OUT/err" ||
        rw_fail "$how: said $(cat "$RW_OUT/out" "$RW_OUT/err")"
done
echo "headless: a display but no GL driver: no picture, status 3, the program's one line"
# Mesa's loader says which driver it could not load; the program's line
# ends what is said, and no X error follows it.
for mode in "--screenshot $RW_OUT/none.png" "--check" "--headless --screenshot $RW_OUT/none.png" ""; do
    status=0
    # shellcheck disable=SC2086
    LIBGL_DRIVERS_PATH=$RW_OUT/no-drivers timeout 20 "$RW_BIN" --size 64x64 $mode \
        >"$RW_OUT/out" 2>"$RW_OUT/err" || status=$?
    [ $status = 3 ] || rw_fail "'$mode' without a driver ended with $status: $(cat "$RW_OUT/err")"
    [ ! -e "$RW_OUT/none.png" ] || rw_fail "'$mode' without a driver wrote a picture"
    tail -n 1 "$RW_OUT/err" | grep -q '^rainwright: no \(display could be opened\|offscreen GL context\): ' &&
        ! grep -q "X Error" "$RW_OUT/err" && [ "$(wc -l <"$RW_OUT/err")" -le 2 ] ||
        rw_fail "'$mode' without a driver said: $(cat "$RW_OUT/err")"
done

status=0
"$RW_BIN" --headless >"$RW_OUT/out" 2>"$RW_OUT/err" || status=$?
[ $status = 2 ] && grep -q -- "--headless: needs" "$RW_OUT/err" ||
    rw_fail "--headless alone ended with $status: $(cat "$RW_OUT/err")"
echo "headless: passed"
