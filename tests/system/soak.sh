#!/bin/sh
# Soak: runs the real program for a while, cycling through every command, and
# checks that it stays up, prints nothing, keeps drawing and, in a release
# build, that its resident memory stays flat after a warm-up.
#
#   RW_BIN             the program
#   $1 or RW_SOAK_SECONDS  length of the run after warm-up (default 60)
#   RW_SOAK_WARMUP     length of the warm-up (default 60): Mesa's memory grows
#                      in steps to a high-water mark for each way of drawing
#   RW_SOAK_CHECK_RSS  1 to check memory growth (default 1; off under ASan)
set -eu
. tests/e2e/harness.sh
trap rw_stop EXIT
seconds=${1:-${RW_SOAK_SECONDS:-60}}
warmup=${RW_SOAK_WARMUP:-60}
check_rss=${RW_SOAK_CHECK_RSS:-1}
max_growth_kib=2048
# Mesa's on-disk shader cache would grow the home folder on every reload.
MESA_SHADER_CACHE_DISABLE=true
export MESA_SHADER_CACHE_DISABLE

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$RW_PID/status"; }

alive() { kill -0 "$RW_PID" 2>/dev/null || rw_fail "the program died; stderr: $(cat "$RW_OUT/stderr")"; }

drag() {
    xdotool mousemove --window "$RW_WID" 400 400 mousedown 1
    xdotool mousemove --window "$RW_WID" "$1" "$2"
    sleep 0.2
    xdotool mouseup 1
}

# One round of commands, about three seconds; r every half second.
round() {
    for k in 1 2 3 4 5 6 7 8 0 9; do
        rw_key "$k"
    done
    rw_key r e
    sleep 0.5
    rw_key r w
    sleep 0.5
    rw_key r minus minus equal equal
    sleep 0.5
    rw_key r l x
    drag 460 430
    rw_key r y a
    sleep 0.5
    rw_key r a z l
    drag 350 380
    rw_key q
    sleep 0.3
    rw_key e
    alive
}

rw_xserver_start
rw_start .
rw_wait_window
echo "soak: warming up"
end=$(($(date +%s) + warmup))
while [ "$(date +%s)" -lt "$end" ]; do round; done
start_rss=$(rss_kib)

echo "soak: running for $seconds s from $start_rss KiB"
end=$(($(date +%s) + seconds))
rounds=0
while [ "$(date +%s)" -lt "$end" ]; do
    round
    rounds=$((rounds + 1))
    echo "soak: round $rounds, resident memory $(rss_kib) KiB"
done
end_rss=$(rss_kib)
echo "soak: $rounds rounds, resident memory $start_rss KiB -> $end_rss KiB"

# Every round leaves the rain running with point sprites: new frames must
# come, once a sphere frame still in progress has finished.
new_frame() {
    rw_shot "$RW_OUT/b.png"
    changed=$(compare -metric AE "$RW_OUT/a.png" "$RW_OUT/b.png" null: 2>&1 || true)
    [ "${changed%% *}" != 0 ]
}
rw_shot "$RW_OUT/a.png"
rw_until 60 new_frame || rw_fail "no new frames for a minute"

alive
rw_stop
if [ -s "$RW_OUT/stdout" ] || [ -s "$RW_OUT/stderr" ]; then
    echo "unexpected output:" >&2
    cat "$RW_OUT/stdout" "$RW_OUT/stderr" >&2
    exit 1
fi
if [ "$check_rss" = 1 ] && [ $((end_rss - start_rss)) -ge $max_growth_kib ]; then
    echo "FAIL: resident memory grew by $((end_rss - start_rss)) KiB" >&2
    exit 1
fi
echo "soak: passed"
