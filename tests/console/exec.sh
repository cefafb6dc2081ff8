#!/bin/sh
# -e: commands run in order after start-up, as if typed. Before a scripted
# screenshot, wait runs the ticks of its time and frames draws frames, so
# the pictures are the same on every run; in the window they wait for real,
# and quit ends the program.
set -eu
. tests/console/console.sh
rw_xserver_start
pics=$RW_OUT/pictures
mkdir -p "$pics"
sprites="--method 3"

echo "exec: wait, screenshot and state before the screenshot"
started=$(date +%s.%N)
"$RW_BIN" --size $size $sprites -e 'orbit on' -e 'wait 0.5' -e "screenshot $pics/half.png" \
    -e 'orbit off' -e state --screenshot "$pics/last.png" >"$RW_OUT/run.out" 2>"$RW_OUT/run.err" ||
    rw_fail "the run ended with $?: $(cat "$RW_OUT/run.err")"
rw_holds "$(date +%s.%N) - $started >= 0.5" || rw_fail "wait 0.5 took less than half a second"
[ ! -s "$RW_OUT/run.err" ] || rw_fail "the run printed errors: $(cat "$RW_OUT/run.err")"
[ "$(sed -n 1p "$RW_OUT/run.out")" = "wrote $pics/half.png" ] ||
    rw_fail "the screenshot said '$(sed -n 1p "$RW_OUT/run.out")'"
# Half a second is fifty ticks: of the orbit and of the rain.
shoot_ok "$pics/ticks.png" $sprites --orbit --ticks 50
cmp -s "$pics/half.png" "$pics/ticks.png" || rw_fail "wait 0.5 is not --ticks 50"
line=$(sed -n 2p "$RW_OUT/run.out")
echo "exec: $line"
shoot_state "$pics/state.png" "$line" --ticks 50
[ "$(scene_diff "$pics/state.png" "$pics/last.png")" = 0 ] ||
    rw_fail "the state line's screenshot is not the run's last picture"

echo "exec: help gives every command a line, help WORD the command's own"
words="help shader set method light orbit animate rotate view fov reload depth bias uniform
    uniforms screenshot record overlay panel compare divider state wait frames cancel accuracy quit"
"$RW_BIN" -e help --size $size --screenshot "$pics/help.png" >"$RW_OUT/help.out" ||
    rw_fail "help ended with $?"
[ "$(wc -l <"$RW_OUT/help.out")" = "$(echo $words | wc -w)" ] ||
    rw_fail "help printed $(wc -l <"$RW_OUT/help.out") lines"
for word in $words; do
    grep -q "^$word\b.*: [a-z]" "$RW_OUT/help.out" || rw_fail "help does not say what $word does"
done
"$RW_BIN" -e 'help depth' --size $size --screenshot "$pics/help.png" >"$RW_OUT/help.out" ||
    rw_fail "help depth ended with $?"
[ "$(cat "$RW_OUT/help.out")" = "depth D: the selected set's relief depth (heightScale), 0 to 1" ] ||
    rw_fail "help depth printed: $(cat "$RW_OUT/help.out")"

echo "exec: frames draw frames with a tick after each"
shoot "$pics/frames.png" $sprites -e 'frames 3' -e "screenshot $pics/third.png"
[ $status = 0 ] || rw_fail "the frames' run ended with $status: $(cat "$RW_OUT/shot.err")"
shoot_ok "$pics/three.png" $sprites --ticks 3
[ "$(scene_diff "$pics/third.png" "$pics/three.png")" = 0 ] || rw_fail "frames 3 is not --ticks 3"

echo "exec: a command that cannot be done is said, and the run ends with 1"
shoot "$pics/failed.png" -e 'uniform nope 1' -e 'shader 2'
[ $status = 1 ] || rw_fail "the failed command's run ended with $status"
[ "$(cat "$RW_OUT/shot.err")" = "exec: command 1: uniform: program 1 has no active uniform 'nope' ('uniforms' lists them)" ] ||
    rw_fail "the failed command said: $(cat "$RW_OUT/shot.err")"
shoot_ok "$pics/shader2.png" --shader 2
cmp -s "$pics/failed.png" "$pics/shader2.png" || rw_fail "the commands after the failed one did not run"

echo "exec: in the window, until quit"
rm -f "$RW_OUT/stdout"
started=$(date +%s.%N)
rw_start . --size $size $sprites --frozen -e 'shader 4' -e 'wait 1' -e "screenshot $pics/four.png" \
    -e 'shader 5' -e 'frames 2' -e "screenshot $pics/five.png" -e quit
status=0
wait "$RW_PID" || status=$?
RW_PID=""
[ $status = 0 ] || rw_fail "quit ended the program with $status"
rw_holds "$(date +%s.%N) - $started >= 1" || rw_fail "wait 1 in the window took less than a second"
[ "$(cat "$RW_OUT/stdout")" = "wrote $pics/four.png
wrote $pics/five.png" ] || rw_fail "the window printed: $(cat "$RW_OUT/stdout")"
[ ! -s "$RW_OUT/stderr" ] || rw_fail "the window printed errors: $(cat "$RW_OUT/stderr")"
shoot_ok "$pics/shader4.png" $sprites --frozen --shader 4
shoot_ok "$pics/shader5.png" $sprites --frozen --shader 5
[ "$(scene_diff "$pics/four.png" "$pics/shader4.png")" = 0 ] || rw_fail "the window's first screenshot is not program 4"
[ "$(scene_diff "$pics/five.png" "$pics/shader5.png")" = 0 ] || rw_fail "the window's second screenshot is not program 5"
# The screenshot is the window's size, as --screenshot writes it.
[ "$(identify -format '%wx%h' "$pics/four.png")" = $size ] || rw_fail "the window's screenshot is not $size"
rw_stop
echo "exec: passed"
