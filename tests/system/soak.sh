#!/bin/sh
# Soak: runs the real program for a while, cycling through every command, and
# checks that it stays up, prints nothing, keeps drawing and, in a release
# build, that the memory it holds stays flat after a warm-up.
#
#   RW_BIN             the program
#   RW_SWAPLOG         the swap logger (tests/support/swaplog.c), to read memory
#   $1 or RW_SOAK_SECONDS  length of the run after warm-up (default 60)
#   RW_SOAK_WARMUP     least length of the warm-up (default 60)
#   RW_SOAK_CHECK_MEMORY  1 to check memory growth (default 1; off under ASan)
set -eu
. tests/e2e/harness.sh
seconds=${1:-${RW_SOAK_SECONDS:-60}}
warmup=${RW_SOAK_WARMUP:-60}
check_memory=${RW_SOAK_CHECK_MEMORY:-1}
max_growth_kib=2048
# Threaded llvmpipe bins each frame into scenes of up to 36 MiB and makes a
# new one, kept from then on, whenever its rasterisers fall behind, which lit
# spheres do at random moments: its memory rises in such steps to its limit.
# Rasterised in the calling thread it uses one scene, so what remains is ours.
# The sanitizer run keeps the threads.
if [ "$check_memory" = 1 ]; then
    LP_NUM_THREADS=0
    export LP_NUM_THREADS
fi

# The memory the program holds: the heap in use as a frame ended, the least
# of a few readings over two seconds. Not the resident size: malloc keeps what
# a frame freed for reuse or gives it back depending on how the frames fell,
# which on a loaded machine swung the resident size by 12 MiB between rounds;
# nor during a frame, whose blocks are given back at its end. The readings
# start once a frame begun after the round's keys has ended, so that they are
# of the point sprites that end every round: a frame of quads ends holding
# about 3 MiB more, one of lit spheres over 30 MiB, and the round's sphere
# frame may still be under way seconds after its key.
memory_kib() {
    if [ "$check_memory" != 1 ]; then
        echo 0
        return
    fi
    rw_drawn
    for i in 1 2 3 4 5 6 7 8 9 10; do
        cut -d' ' -f2 "$RW_OUT/swaps" 2>/dev/null || echo 0
        sleep 0.2
    done | sort -n | head -n 1
}

drag() {
    xdotool mousemove --window "$RW_WID" 400 400 mousedown "${3:-1}"
    xdotool mousemove --window "$RW_WID" "$1" "$2"
    sleep 0.2
    xdotool mouseup "${3:-1}"
}

# One round of commands, about three seconds; r every half second.
round() {
    for k in 1 2 3 4 5 6 7 8 0 9; do
        rw_key "$k"
    done
    rw_key r e
    sleep 0.5
    # Side by side, the divider dragged, the relief deeper, the overlay shown.
    rw_key c 3 bracketright i
    drag 300 400 3
    rw_key r w
    sleep 0.5
    rw_key c bracketleft i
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
    rw_alive
}

rw_open .
# Least of the readings in lines FROM to TO of FILE.
floor() { sed -n "$2,$3p" "$1" | sort -n | head -n 1; }

# The warm-up lasts at least its time and goes on, up to three times as long,
# until the floor of the last three rounds' readings is that of the three
# before: Mesa's caches fill in steps the first times each way of drawing,
# each shader state and each rebuild come round.
echo "soak: warming up"
start=$(date +%s)
n=0
while :; do
    round
    n=$((n + 1))
    memory_kib >>"$RW_OUT/warmup"
    elapsed=$(($(date +%s) - start))
    [ "$elapsed" -lt $((3 * warmup)) ] || break
    [ "$elapsed" -ge "$warmup" ] && [ $n -ge 6 ] || continue
    recent=$(floor "$RW_OUT/warmup" $((n - 2)) $n)
    before=$(floor "$RW_OUT/warmup" $((n - 5)) $((n - 3)))
    [ $((recent - before)) -ge $max_growth_kib ] || break
done
echo "soak: warmed up in $n rounds, heap in use $(tail -n 1 "$RW_OUT/warmup") KiB"

echo "soak: running for $seconds s"
end=$(($(date +%s) + seconds))
rounds=0
while [ "$(date +%s)" -lt "$end" ]; do
    round
    rounds=$((rounds + 1))
    used=$(memory_kib)
    echo "$used" >>"$RW_OUT/used"
    echo "soak: round $rounds, heap in use $used KiB"
done
# A leak raises the floor of the readings; a frame in flight only adds to
# some of them. So the least reading of the second half is set against the
# least of the first.
growth=$(awk '{ v[NR] = $1 }
    END { h = int(NR / 2); a = v[1]; b = v[h + 1]
          for (i = 1; i <= h; i++) if (v[i] < a) a = v[i]
          for (i = h + 1; i <= NR; i++) if (v[i] < b) b = v[i]
          print b - a }' "$RW_OUT/used")
echo "soak: $rounds rounds, the floor of the heap in use moved by $growth KiB"

# Every round leaves the rain running with point sprites: new frames must
# come, once a sphere frame still in progress has finished.
new_frame() {
    rw_shot "$RW_OUT/b.png"
    [ "$(rw_diff "$RW_OUT/a.png" "$RW_OUT/b.png")" != 0 ]
}
rw_shot "$RW_OUT/a.png"
rw_until 60 new_frame || rw_fail "no new frames for a minute"

rw_alive
rw_stop
rw_quiet
if [ "$check_memory" = 1 ] && [ "$growth" -ge $max_growth_kib ]; then
    rw_fail "the heap in use grew by $growth KiB"
fi
echo "soak: passed"
