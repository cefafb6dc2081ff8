#!/bin/sh
# The benchmark's table of what each effect costs: a row for each of the
# eight, named as the keys' effects, of at least 30 frames, the median within
# the 95th percentile, the relative cost the ratio of the medians; the JSON
# holds the same rows; the heading says which clock timed them and why not
# the GL's timer queries, which softpipe has and believes, llvmpipe has and
# cannot be believed, and a GL without the extension lacks; with --compare a
# row for the split surface. Effect 1 costs less than effect 7 on every GL
# here. scripts/cost-chart draws a chart of each JSON.
#
# llvmpipe draws in the calling thread (LP_NUM_THREADS=0): the wall clock of
# a draw spread over a thread for each core measures the scheduler as much as
# the draw on a machine that runs other work, and the medians of 30 such
# draws may come out in any order.
set -eu
. tests/cli/cli.sh
# The scripted modes need no display server: they draw offscreen.
rw_headless
# A JSON field's value, the first after the given text.
field() {
    tr -d '\n' <"$json" | sed -n "s/.*$1[^{]*\"$2\": \(null\|\"[^\"]*\"\|[-0-9.e+]*\).*/\1/p" | tr -d '"'
}

# clock | why not the GL's timer queries | window | the environment | other options
cases=$(
    cat <<'CASES'
wall clock|llvmpipe's GL_ARB_timer_query times only each thread's last tile|160x120|LP_NUM_THREADS=0|--set 2
wall clock|the GL lacks GL_ARB_timer_query|160x120|LP_NUM_THREADS=0 MESA_EXTENSION_OVERRIDE=-GL_ARB_timer_query|
GL_ARB_timer_query||64x48|GALLIUM_DRIVER=softpipe|
wall clock|llvmpipe's GL_ARB_timer_query times only each thread's last tile|160x120|LP_NUM_THREADS=0|--compare 7,8
CASES
)
echo "$cases" | while IFS='|' read -r clock why window environment options; do
    echo "cost: $clock, $window $environment $options"
    table=$RW_OUT/table json=$RW_OUT/result.json
    status=0
    # shellcheck disable=SC2086
    env $environment "$RW_BIN" --size $window --method 3 $options --benchmark 0.05 \
        --json "$json" >"$table" 2>"$RW_OUT/err" || status=$?
    [ $status = 0 ] && [ ! -s "$RW_OUT/err" ] || rw_fail "the benchmark ended with $status: $(cat "$RW_OUT/err")"
    set=1
    case $options in *--set\ 2*) set=2 ;; esac
    heading="The surface alone with each effect: texture set $set, filling the ${window%x*} x ${window#*x} window, no rain; timed by $clock${why:+ ($why)}"
    [ "$(grep '^The surface' "$table")" = "$heading" ] ||
        rw_fail "the heading is not '$heading': $(grep '^The surface' "$table")"
    [ "$(field '' surface_clock)" = "$clock" ] && [ "$(field '' surface_clock_why)" = "${why:-null}" ] &&
        [ "$(field '' surface_set)" = $set ] ||
        rw_fail "the JSON says $(field '' surface_clock) ($(field '' surface_clock_why)), set $(field '' surface_set)"

    first=""
    for effect in 1 2 3 4 5 6 7 8 compare; do
        if [ $effect = compare ]; then
            case $options in *--compare*) ;; *)
                ! grep -q '^| compare' "$table" || rw_fail "a compare row without --compare"
                continue ;;
            esac
            row=$(grep '^| compare 7,8 |' "$table") || rw_fail "no row for the comparison 7,8"
            at='"comparison": {'
            [ "$(field "$at" left) $(field "$at" right)" = "7 8" ] || rw_fail "the JSON's comparison is not 7, 8"
        else
            row=$(grep "^| $effect [A-Z]" "$table") || rw_fail "no row for effect $effect"
            at="\"effect\": $effect,"
            name=$(echo "$row" | awk -F ' [|] ' '{ sub(/^[|] [0-9] /, ""); print $1 }')
            [ "$name" = "$(field "$at" name)" ] || rw_fail "effect $effect is '$name' in the table, '$(field "$at" name)' in the JSON"
        fi
        set -- $(echo "$row" | awk -F '|' '{ print $3, $4, $5, $6 }')
        frames=$1 median=$2 p95=$3 relative=$4
        for pair in "frames $frames" "median_ms $median" "p95_ms $p95" "relative $relative"; do
            set -- $pair
            [ "$(field "$at" "$1")" = "$2" ] ||
                rw_fail "$effect: $1 is $2 in the table, $(field "$at" "$1") in the JSON"
        done
        [ -n "$first" ] || first=$median
        rw_holds "$frames >= 30 && $median > 0 && $median <= $p95" ||
            rw_fail "$effect: $frames frames, median $median, p95 $p95"
        # The relative cost has two decimals, the medians four.
        rw_holds "($relative - $median / $first) ^ 2 <= (0.005 + 0.00005 * (1 + $median / $first) / $first) ^ 2" ||
            rw_fail "$effect: relative $relative is not $median / $first"
        [ $effect != 7 ] || rw_holds "$first < $median" || rw_fail "effect 1 ($first ms) is not cheaper than effect 7 ($median ms)"
    done
    # The chart of the JSON.
    sh scripts/cost-chart "$json" "$RW_OUT/chart.png" >/dev/null
    [ "$(identify -format '%m %w %h' "$RW_OUT/chart.png")" = "PNG 1000 560" ] || rw_fail "no chart of $json"
done

echo "cost: each wall-clock draw starts on a finished GL"
# The clear before a timed draw is queued work: a glFinish must come between
# it and the start of the clock, or every effect's figure carries the clear.
# In the GL's calls of the cost table (offscreen: EGL), every clear is followed
# by a finish.
trace=$RW_OUT/cost.trace
LP_NUM_THREADS=0 apitrace trace --api egl -o "$trace" "$RW_BIN" --size 32x24 --method 3 --benchmark 0.01 \
    >/dev/null 2>"$RW_OUT/err" || rw_fail "the traced benchmark failed: $(cat "$RW_OUT/err")"
apitrace dump --color=never "$trace" 2>/dev/null |
    sed -n '/glPushAttrib/,$p' | sed 's/^[0-9]* //' >"$RW_OUT/cost-calls"
clears=$(grep -c '^glClear(mask = GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT)' "$RW_OUT/cost-calls" || true)
finished=$(grep -A 1 '^glClear(mask = GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT)' "$RW_OUT/cost-calls" |
    grep -c '^glFinish()' || true)
rw_holds "$clears >= 8 * 32" || rw_fail "only $clears clears in the cost table's calls"
[ "$finished" = "$clears" ] || rw_fail "$((clears - finished)) of $clears timed draws start before the GL has finished"
echo "cost: passed"
