#!/bin/sh
# The console's record FILE FRAMES: from -e before a quit, the frames that
# --record makes of the same view; from standard input in the running window,
# from the window's view, which runs on after it; its mistakes one line each.
set -eu
. tests/console/console.sh
rec=$RW_OUT/rec
mkdir -p "$rec"

echo "console: record from -e, as --record records"
(
    rw_headless
    "$RW_BIN" --size 48x48 --method 3 --ticks 20 -e 'shader 5' -e "record $rec/c.png 4" \
        -e "record $rec/with space.gif 3" -e quit >"$RW_OUT/out" 2>"$RW_OUT/err" ||
        rw_fail "the sequence ended with $?: $(cat "$RW_OUT/err")"
    [ ! -s "$RW_OUT/err" ] || rw_fail "the sequence said $(cat "$RW_OUT/err")"
    [ "$(sed -n 1p "$RW_OUT/out" | sed 's/, [0-9.]* kB$//')" = "wrote $rec/c-0000.png to $rec/c-0003.png: 4 frames of 48x48" ] ||
        rw_fail "record said $(cat "$RW_OUT/out")"
    sed -n 2p "$RW_OUT/out" | grep -q "^wrote $rec/with space.gif: 3 frames of 48x48, " ||
        rw_fail "a file with a space: $(cat "$RW_OUT/out")"
    "$RW_BIN" --size 48x48 --method 3 --ticks 20 --shader 5 --record "$rec/d.png" --frames 4 2>/dev/null
    for i in 0 1 2 3; do
        cmp -s "$rec/c-000$i.png" "$rec/d-000$i.png" || rw_fail "frame $i is not --record's"
    done
)

echo "console: its mistakes, from -e before anything runs"
# command | the line
while IFS='|' read -r command said; do
    status=0
    (rw_headless && exec "$RW_BIN" --size 48x48 -e "$command" -e quit) >"$RW_OUT/out" \
        2>"$RW_OUT/err" || status=$?
    [ $status = 2 ] && [ "$(head -n 1 "$RW_OUT/err")" = "rainwright: --exec: record: $said" ] ||
        rw_fail "$command: status $status: $(cat "$RW_OUT/err")"
done <<CASES
record|expects 'record FILE FRAMES'
record $rec/x.png|expects 'record FILE FRAMES'
record $rec/x.avi 3|'$rec/x.avi' does not end in .png (a PNG sequence), .mp4, .webm or .gif
record $rec/x.gif 0|'0' is not a whole number from 1 to 100000
record $rec/x.gif three|'three' is not a whole number from 1 to 100000
record $rec/missing/x.gif 3|the folder '$rec/missing' does not exist
CASES
[ -z "$(ls -A "$rec" | grep x)" ] || rw_fail "the mistakes wrote $(ls -A "$rec")"

echo "console: record in the running window, from its view"
rw_xserver_start
console_start --size 64x64 --method 3 --frozen --shader 4
rw_wait_window
rw_drawn
said=$(reply "record $rec/w.png 3" wrote)
[ "$(echo "$said" | sed 's/, [0-9.]* kB$//')" = "wrote $rec/w-0000.png to $rec/w-0002.png: 3 frames of 64x64" ] ||
    rw_fail "the window's record said $said"
(rw_headless && exec "$RW_BIN" --size 64x64 --method 3 --frozen --shader 4 \
    --screenshot "$rec/still.png")
for i in 0 1 2; do
    [ "$(rw_diff "$rec/w-000$i.png" "$rec/still.png")" = 0 ] ||
        rw_fail "the window's frame $i is not its still view"
done
rw_drawn
rw_alive "the recording"
case $(state_line) in *"--shader 4 "*) ;; *) rw_fail "the window's view changed" ;; esac
rw_stop
echo "console: passed"
