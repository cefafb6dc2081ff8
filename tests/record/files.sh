#!/bin/sh
# The written files under what users do to them: a screenshot ended by TERM,
# INT, HUP (and KILL) while it is written leaves the earlier picture whole and
# nothing beside it, written unnamed and as a named temporary alike; a FIFO
# without a reader is one line at once, one with a reader gets the picture;
# the files get the umask's mode either way. RW_FILES_SHIM is
# tests/record/files_shim.c, preloaded to choose the way and to stop the
# program mid-write.
set -eu
. tests/cli/cli.sh
rw_headless
shots=$RW_OUT/shots
small="--headless --size 64x64 --method 3 --ticks 20"

# The program with the shim in place of the shell that runs this (in the
# background or a subshell): NAMED=1 writes a named temporary.
shimmed() {
    named=$1
    shift
    # A job started in the background would ignore INT.
    exec env ${named:+RW_NO_TMPFILE=1} LD_PRELOAD="$RW_FILES_SHIM" env --default-signal=INT \
        "$RW_BIN" "$@"
}

stopped() {
    ps -o stat= -p "$1" | grep -q T
}

# Waits until the program PID has stopped at its file.
await_stop() {
    rw_until 30 stopped "$1" || {
        kill -KILL "$1"
        rw_fail "the program did not stop at its file"
    }
}

"$RW_BIN" $small --screenshot "$RW_OUT/earlier.png"
"$RW_BIN" $small --shader 5 --screenshot "$RW_OUT/later.png"
cmp -s "$RW_OUT/earlier.png" "$RW_OUT/later.png" && rw_fail "the two pictures are the same"

# named | signal | its number: the file a signal leaves. A kill leaves a
# named temporary: only the unnamed file is tested against it.
while IFS='|' read -r named signal number; do
    how=${named:+named}
    echo "files: ${how:-unnamed} temporary, $signal while the screenshot is written"
    rm -rf "$shots" && mkdir -p "$shots"
    cp "$RW_OUT/earlier.png" "$shots/shot.png"
    RW_STOP_ON_FDOPEN=$shots shimmed "$named" $small --shader 5 --screenshot "$shots/shot.png" &
    pid=$!
    await_stop $pid
    entries=$(ls -A "$shots" | wc -l)
    if [ -n "$named" ]; then
        [ "$entries" = 2 ] || rw_fail "no named temporary beside the picture: $(ls -A "$shots")"
    else
        [ "$entries" = 1 ] || rw_fail "the unnamed file has a name: $(ls -A "$shots")"
    fi
    kill -"$signal" $pid
    kill -CONT $pid 2>/dev/null || true
    status=0
    wait $pid || status=$?
    [ $status = $((128 + number)) ] || rw_fail "$signal: it ended with $status"
    [ "$(ls -A "$shots")" = shot.png ] || rw_fail "$signal left $(ls -A "$shots")"
    cmp -s "$shots/shot.png" "$RW_OUT/earlier.png" || rw_fail "$signal: the earlier picture changed"
done <<CASES
|TERM|15
|INT|2
|HUP|1
|KILL|9
1|TERM|15
1|INT|2
1|HUP|1
CASES

echo "files: a signal that is ignored stays ignored"
rm -rf "$shots" && mkdir -p "$shots"
(trap '' HUP && RW_STOP_ON_FDOPEN=$shots exec env RW_NO_TMPFILE=1 LD_PRELOAD="$RW_FILES_SHIM" \
    "$RW_BIN" $small --screenshot "$shots/shot.png") &
pid=$!
await_stop $pid
kill -HUP $pid && kill -CONT $pid
wait $pid || rw_fail "an ignored HUP ended the screenshot"
cmp -s "$shots/shot.png" "$RW_OUT/earlier.png" || rw_fail "the picture under an ignored HUP differs"

echo "files: the umask's mode, unnamed and named"
for named in "" 1; do
    for mask in 022 027; do
        rm -rf "$shots" && mkdir -p "$shots"
        (umask $mask && shimmed "$named" $small --screenshot "$shots/shot.png")
        mode=$(stat -c %a "$shots/shot.png")
        want=$(printf '%o' $((0666 & ~0$mask)))
        [ "$mode" = "$want" ] || rw_fail "umask $mask (${named:+named}): mode $mode, not $want"
    done
done

echo "files: a FIFO without a reader is one line, at once"
rm -rf "$shots" && mkdir -p "$shots"
mkfifo "$shots/pipe.png"
status=0
timeout 30 "$RW_BIN" $small --screenshot "$shots/pipe.png" >"$RW_OUT/out" 2>"$RW_OUT/err" ||
    status=$?
[ $status = 1 ] || rw_fail "a FIFO without a reader: status $status"
[ "$(cat "$RW_OUT/err")" = "cannot write $shots/pipe.png: no process is reading the FIFO" ] ||
    rw_fail "a FIFO without a reader: said $(cat "$RW_OUT/out" "$RW_OUT/err")"

echo "files: a FIFO with a reader gets the picture"
# Held open both ways, the FIFO has a reader from now on; head takes the
# picture's bytes through it.
exec 3<>"$shots/pipe.png"
head -c "$(wc -c <"$RW_OUT/earlier.png")" <&3 >"$RW_OUT/read.png" &
reader=$!
timeout 30 "$RW_BIN" $small --screenshot "$shots/pipe.png" || rw_fail "a FIFO with a reader failed"
wait $reader
exec 3>&-
cmp -s "$RW_OUT/read.png" "$RW_OUT/earlier.png" || rw_fail "the FIFO's reader got another picture"
[ -p "$shots/pipe.png" ] || rw_fail "the FIFO was replaced"
echo "files: passed"
