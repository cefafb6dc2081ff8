#!/bin/sh
# What a person or a script at the console meets: each typed command says
# what it changed in one line; cancel ends a wait at once; a reader of the
# replies that goes away leaves the window running; the state line of a
# comparison whose left side has a uniform set shows that side; frames N in
# the window holds exactly N frames.
set -eu
. tests/console/console.sh
rain="--ticks 40"
rw_xserver_start

echo "typed: each command confirms what it changed"
console_start --size $size $rain --frozen --method 3
rw_wait_window
# command | its line
while IFS='|' read -r command said; do
    [ "$(reply "$command" "${said%% *} ")" = "$said" ] || rw_fail "'$command' did not say '$said'"
done <<'CASES'
shader 3|shader 3 Normal mapping
method 2|method 2 camera-facing quads
light 1,2,3.5|light 1,2,3.5
orbit on|orbit on
fov 30|fov 30
depth 0.08|depth 0.08
bias -0.04|bias -0.04
overlay on|overlay on
compare 5,6|compare 5,6
divider 0.25|divider 0.25
compare off|compare off
CASES

echo "typed: a flood of cheap commands holds up no frame"
yes state >&3 &
flood=$!
for pass in 1 2 3; do
    rw_drawn 30 || rw_fail "no frame was drawn while the commands came"
done
kill $flood
wait $flood || true
# What the flood left in the pipe is taken before the next line's reply; a
# line end first, for the line the killed writer left unfinished.
send ""
reply "help quit" "quit:" >/dev/null

echo "typed: cancel ends a wait at once, and the commands after it run"
send "wait 3600" "shader 4"
sleep 0.5
send "cancel"
rw_until 30 grep -q "^console: line [0-9]*: cancel: the wait ended early$" "$RW_OUT/stderr" ||
    rw_fail "cancel said: $(tail -n 2 "$RW_OUT/stderr")"
case $(state_line) in *"--shader 4 "*) ;; *) rw_fail "shader 4 did not run after the cancel" ;; esac

echo "typed: a comparison's left side shown with its settings"
# Still, without the overlay's frame rate, and with the sprites the window
# started with (the light marker keeps the point size the rain's method left):
# the window's picture is the line's.
send "orbit off" "overlay off" "method 3" "shader 6" "uniform heightScale 0.3" "shader 5" "uniform heightScale 0.3" "compare 5,6"
shown=$(state_line)
case $shown in *"--uniform heightScale=0.3 --uniform 5:heightScale=0.3"*) ;;
*) rw_fail "the left side's setting is not in $shown" ;; esac
shoot_state "$RW_OUT/line.png" "$shown" $rain
rw_until 30 window_shows "$RW_OUT/line.png" || rw_fail "the window is not its line's screenshot"
rw_stop

echo "typed: a failed rebuild's log stays off the replies"
data=$RW_OUT/data
rw_copy_data "$data"
rw_xserver_start
console_start --size $size --method 3 --data "$data"
rw_wait_window
echo "not glsl" >>"$data/shaders/shader5.frag"
[ "$(reply reload "reload")" = "reload: 7 of 8 programs built" ] || rw_fail "reload did not say what it built"
state_line >/dev/null
! grep -q "Code Error\|InfoLog" "$RW_OUT/stdout" || rw_fail "the build's log is among the replies: $(cat "$RW_OUT/stdout")"
grep -q "^Fragment Code Error:Shader InfoLog" "$RW_OUT/stderr" || rw_fail "the build's log was not said: $(cat "$RW_OUT/stderr")"
rw_stop

echo "typed: frames N in the window holds exactly N frames"
rw_xserver_start
rw_start . --size $size --method 3 --frozen -e 'frames 12' -e quit
status=0
wait "$RW_PID" || status=$?
RW_PID=""
[ $status = 0 ] || rw_fail "frames 12 then quit ended with $status: $(cat "$RW_OUT/stderr")"
[ "$(rw_swaps)" = 12 ] || rw_fail "frames 12 held $(rw_swaps) frames"
rw_stop

echo "typed: a reader of the replies that goes away"
rw_xserver_start
rm -f "$RW_OUT/input"
mkfifo "$RW_OUT/input"
exec 3<>"$RW_OUT/input"
(stdbuf -oL "$RW_BIN" --size $size --method 3 --console <"$RW_OUT/input" 3>&- 2>"$RW_OUT/stderr" |
    head -n 1 >"$RW_OUT/first") &
RW_PID=$!
rw_wait_window
send state
rw_until 30 test -s "$RW_OUT/first" || rw_fail "the first reply never came"
# head has its line and is gone: the replies after it have no reader.
send state state
rw_until 30 grep -q "^console: standard output was closed" "$RW_OUT/stderr" ||
    rw_fail "the closed output was not said: $(cat "$RW_OUT/stderr")"
send "shader 2"
sleep 0.5
rw_alive "its reader went away"
exec 3>&-
rw_stop
echo "typed: passed"
