#!/bin/sh
# Under --watch, a source replaced by what cannot be read as one (a FIFO, a
# folder, a link to /dev/zero, a link loop, a file of more than 4 MiB) is
# said in one line and the program built before keeps drawing; r then
# rebuilds from the source read before, without waiting on the FIFO or
# reading the device. A real file saved again is applied as ever.
set -eu
. tests/live/live.sh
frag=$DATA/shaders/shader2.frag

# Standard error holds exactly COUNT lines that are TEXT.
lines_are() {
    got=$(grep -c -x -F -e "$2" "$RW_OUT/stderr" || true)
    [ "$got" -eq "$1" ] || rw_fail "$got lines '$2', expected $1: $(cat "$RW_OUT/stderr")"
}

echo "places: starting the program with --watch"
live_copy
rw_open "$DATA" $LIVE_OPTIONS --watch --shader 2
live_until_drawn
flat_source 0 1 0 >"$frag"
live_until_reloads 1
live_until_shows 'rgb(0,255,0)'

# what stands in the source's place, and why it is not read; the FIFO first,
# so that a program that waits on it stops the test before the device.
rebuilds=0
while IFS='|' read -r place why; do
    echo "places: $place"
    rm -f "$frag"
    case $place in
    fifo) mkfifo "$frag" ;;
    folder) mkdir "$frag" ;;
    zero) ln -s /dev/zero "$frag" ;;
    loop) ln -s shader2.frag "$frag" ;;
    large) head -c 4194305 /dev/zero | tr '\0' ' ' >"$frag" ;;
    esac
    said="shaders/shader2.frag: error: not read: $why; what was read from it before stays"
    rw_until 20 grep -q -x -F -e "$said" "$RW_OUT/stderr" || rw_fail "$place: not said"
    live_shows 'rgb(0,255,0)' || rw_fail "$place: the picture changed"
    rw_key r
    rebuilds=$((rebuilds + 1))
    rw_drawn
    lines_are $rebuilds "shaders/shader2.frag: warning: cannot be read; the source read before is built"
    live_shows 'rgb(0,255,0)' || rw_fail "$place: r changed the picture"
    lines_are 1 "$said"
    rm -rf "$frag"
done <<TABLE
fifo|is a FIFO, not a regular file
folder|is a folder, not a regular file
zero|is a character device, not a regular file
loop|Too many levels of symbolic links
large|holds more than 4 MiB
TABLE
grep -q -x -F "shaders/shader2.frag: error: not read: holds more than 4 MiB, the most a shader source may hold" \
    "$RW_OUT/stdout" || rw_fail "r did not say the source is too large: $(cat "$RW_OUT/stdout")"

echo "places: a real file again"
flat_source 0 0 1 >"$frag"
live_until_reloads 2
live_until_shows 'rgb(0,0,255)'
rw_alive
echo "places: passed"
