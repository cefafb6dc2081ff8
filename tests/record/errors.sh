#!/bin/sh
# A recording asked for wrongly, or failing: one clear line each, usage errors
# with status 2 before anything is drawn, failures with status 1; a file that
# cannot be written, and ffmpeg failing part way (its last line said), leave
# the earlier file whole and nothing beside it; without ffmpeg a video says
# what to install and a PNG sequence still works.
set -eu
. tests/cli/cli.sh
rw_headless
rec=$RW_OUT/rec
mkdir -p "$rec"
small="--headless --size 48x48 --method 3 --ticks 20"

# The run's status and its one line on standard error; nothing on standard output.
run() {
    status=0
    "$RW_BIN" "$@" >"$RW_OUT/out" 2>"$RW_OUT/err" || status=$?
    [ ! -s "$RW_OUT/out" ] || rw_fail "$*: printed $(cat "$RW_OUT/out")"
}

echo "errors: usage errors"
# arguments | the line's start
while IFS='|' read -r arguments said; do
    eval "set -- $arguments"
    run $small "$@"
    [ $status = 2 ] || rw_fail "$arguments: status $status: $(cat "$RW_OUT/err")"
    [ "$(head -n 1 "$RW_OUT/err")" = "rainwright: $said" ] ||
        rw_fail "$arguments: said $(head -n 1 "$RW_OUT/err"), not rainwright: $said"
    [ "$(wc -l <"$RW_OUT/err")" = 2 ] || rw_fail "$arguments: said $(cat "$RW_OUT/err")"
    [ -z "$(ls -A "$rec")" ] || rw_fail "$arguments: wrote $(ls -A "$rec")"
done <<CASES
--record "$rec/missing/a.png" --frames 3|--record: the folder '$rec/missing' does not exist
--record "$rec/a.png" --frames 0|--frames: '0' is not a whole number from 1 up
--record "$rec/a.png" --frames -2|--frames: '-2' is not a whole number from 1 up
--record "$rec/a.png" --frames 1.5|--frames: '1.5' is not a whole number from 1 up
--record "$rec/a.png" --frames many|--frames: 'many' is not a whole number from 1 up
--record "$rec/a.avi" --frames 3|--record: '$rec/a.avi' does not end in .png (a PNG sequence), .mp4, .webm or .gif
--record "$rec/a" --frames 3|--record: '$rec/a' does not end in .png (a PNG sequence), .mp4, .webm or .gif
--record "$rec" --frames 3|--record: '$rec' is a folder
--record "$rec/a.png"|--record requires --frames
--frames 3|--frames requires --record
--record "$rec/a.gif" --frames 3 --fps 0|--fps: '0' is not a number from 1 to 100
--record "$rec/a.gif" --frames 3 --fps 240|--fps: '240' is not a number from 1 to 100
--record "$rec/a.gif" --frames 3 --turntable round|--turntable: 'round' is not a number from -36000 to 36000
--turntable 360|--turntable requires --record
--record "$rec/a.png" --frames 3 --screenshot "$rec/b.png"|--screenshot excludes --record
CASES

echo "errors: a frame that cannot be written leaves the last good one"
printf 'the earlier frame' >"$rec/seq-0000.png"
# A frame of 48 by 48 is some 3 kB, past a limit of 512 bytes.
status=0
(ulimit -f 1 && exec "$RW_BIN" $small --record "$rec/seq.png" --frames 3) >"$RW_OUT/out" \
    2>"$RW_OUT/err" || status=$?
[ $status = 1 ] || rw_fail "a file past the limit: status $status: $(cat "$RW_OUT/err")"
[ "$(cat "$RW_OUT/err")" = "cannot write $rec/seq-0000.png: File too large" ] ||
    rw_fail "a file past the limit: said $(cat "$RW_OUT/err")"
[ "$(cat "$rec/seq-0000.png")" = "the earlier frame" ] || rw_fail "the earlier frame changed"
[ "$(ls -A "$rec")" = seq-0000.png ] || rw_fail "left $(ls -A "$rec")"

echo "errors: a video to a FIFO without a reader"
rm -rf "$rec" && mkdir -p "$rec"
mkfifo "$rec/pipe.gif"
run $small --record "$rec/pipe.gif" --frames 3
[ $status = 1 ] && [ "$(cat "$RW_OUT/err")" = "cannot write $rec/pipe.gif: no process is reading the FIFO" ] ||
    rw_fail "a FIFO without a reader: status $status: $(cat "$RW_OUT/err")"

echo "errors: ffmpeg failing part way"
# file | a limit ffmpeg's file passes, in 512-byte blocks
while IFS='|' read -r file blocks; do
    rm -rf "$rec" && mkdir -p "$rec"
    printf 'the earlier video' >"$rec/$file"
    status=0
    (ulimit -f "$blocks" && exec "$RW_BIN" $small --record "$rec/$file" --frames 30) \
        >"$RW_OUT/out" 2>"$RW_OUT/err" || status=$?
    [ $status = 1 ] || rw_fail "$file past the limit: status $status: $(cat "$RW_OUT/err")"
    [ "$(wc -l <"$RW_OUT/err")" = 1 ] &&
        grep -q "^rainwright: ffmpeg could not make .* of $rec/$file: .*File too large" "$RW_OUT/err" ||
        rw_fail "$file past the limit: said $(cat "$RW_OUT/err")"
    [ "$(cat "$rec/$file")" = "the earlier video" ] || rw_fail "$file: the earlier file changed"
    [ "$(ls -A "$rec")" = "$file" ] || rw_fail "$file: left $(ls -A "$rec")"
done <<CASES
turn.gif|2
turn.mp4|2
turn.webm|2
CASES

echo "errors: without ffmpeg"
rm -rf "$rec" && mkdir -p "$rec"
status=0
PATH=$rec "$RW_BIN" $small --record "$rec/turn.mp4" --frames 3 >"$RW_OUT/out" 2>"$RW_OUT/err" ||
    status=$?
[ $status = 1 ] || rw_fail "an MP4 without ffmpeg: status $status"
[ "$(cat "$RW_OUT/err")" = "rainwright: an MP4 is made by ffmpeg, which is not installed: install it (Debian's package ffmpeg), or record a PNG sequence (FILE.png)" ] ||
    rw_fail "an MP4 without ffmpeg: said $(cat "$RW_OUT/err")"
[ -z "$(ls -A "$rec")" ] || rw_fail "an MP4 without ffmpeg left $(ls -A "$rec")"
PATH=$rec "$RW_BIN" $small --record "$rec/turn.png" --frames 3 2>/dev/null ||
    rw_fail "a PNG sequence without ffmpeg failed"
[ "$(ls -A "$rec" | wc -l)" = 3 ] || rw_fail "a PNG sequence without ffmpeg: $(ls -A "$rec")"
echo "errors: passed"
