#!/bin/sh
# A save is applied only once its file has been quiet for 50 ms: the first
# frame that shows each of five saves comes at least that long after the
# file's change time, however fast the frames come (point sprites, a tick
# every 10 ms). The swap logger times every frame and reads a pixel of the
# square.
set -eu
. tests/live/live.sh
frag=$DATA/shaders/shader2.frag
times=$RW_OUT/times
RW_SWAPLOG_TIMES=$times
export RW_SWAPLOG_TIMES

# Seconds from $1 to the first frame after it whose pixel is "$2"; empty
# while there is none.
shown_after() {
    awk -v t="$1" -v c="$2" '$1 > t && ($2 " " $3 " " $4) == c { printf "%.4f\n", $1 - t; exit }' \
        "$times"
}
shown() { [ -n "$(shown_after "$1" "$2")" ]; }

echo "quiet: starting the program with --watch"
live_copy
rw_open "$DATA" --watch --size 200x200 --method 3 --frozen --shader 2
live_until_drawn
for round in 1 2 3 4 5; do
    if [ $((round % 2)) = 0 ]; then set -- 1 0 0 "255 0 0"; else set -- 0 0 1 "0 0 255"; fi
    flat_source "$1" "$2" "$3" >"$RW_OUT/new"
    cp "$RW_OUT/new" "$frag"
    changed=$(stat -c %.9Z "$frag")
    rw_until 20 shown "$changed" "$4" || rw_fail "round $round never showed $4"
    after=$(shown_after "$changed" "$4")
    echo "quiet: round $round shown $after s after the change"
    rw_holds "$after >= 0.050" || rw_fail "round $round was applied before its file was quiet"
done
echo "quiet: passed"
