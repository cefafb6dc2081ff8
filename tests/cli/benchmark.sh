#!/bin/sh
# The benchmark: its JSON parses, with the fields and types it promises, and
# holds the figures of its table; it drew the frames it reports and one
# uncounted first frame per method, as the swap logger counts them; and the
# figures hang together (every method drew frames for at least the seconds
# asked, at the rate it reports, the median within the 95th percentile). The
# times themselves are not judged: that is the benchmark's own business.
set -eu
. tests/cli/cli.sh
rw_xserver_start
seconds=0.2
status=0
# From the repository folder, the JSON named relative to the test's folder.
(cd "$RW_OUT" && rw_preload && "$RW_BIN" --size 64x48 --data "$RW_ROOT" --benchmark $seconds \
    --json result.json >table 2>err) || status=$?
[ $status = 0 ] || rw_fail "the benchmark ended with $status: $(cat "$RW_OUT/err")"
[ ! -s "$RW_OUT/err" ] || rw_fail "the benchmark wrote on stderr: $(cat "$RW_OUT/err")"
table=$RW_OUT/table
json=$RW_OUT/result.json

echo "benchmark: the JSON"
jq empty "$json" 2>"$RW_OUT/jq.err" || rw_fail "the JSON does not parse: $(cat "$RW_OUT/jq.err")"
jq -e '
    keys == ["effects", "height", "methods", "renderer", "renderer_threads", "surface_clock",
             "surface_clock_why", "surface_set", "update_ms", "version", "width"]
    and (.renderer_threads | type) == "number"
    and ([.renderer, .version, .surface_clock, .surface_clock_why] | map(type) | unique)
        == ["string"]
    and (.surface_set | type) == "number"
    and [.effects[].effect] == [1, 2, 3, 4, 5, 6, 7, 8]
    and ([.width, .height, .update_ms] | map(type)) == ["number", "number", "number"]
    and [.methods[].method] == [1, 2, 3]
    and all(.methods[]; keys == ["fps", "frames", "median_ms", "method", "p95_ms"]
                        and ([.[] | type] | unique) == ["number"])
    and all(.width, .height, .methods[].frames; . == floor)' "$json" >/dev/null ||
    rw_fail "the JSON lacks a field or has one of another type: $(cat "$json")"
# FILTER: what jq makes of the JSON, as text.
field() { jq -r "$1" "$json"; }
# Two numbers are equal, however each is written.
same() { rw_holds "$1 == $2"; }

echo "benchmark: the heading"
[ "$(sed -n 's/^Renderer: //p' "$table")" = "$(field .renderer)" ] || rw_fail "renderers differ"
[ "$(sed -n 's/^Version: //p' "$table")" = "$(field .version)" ] || rw_fail "versions differ"
grep -q '^Window: 64 x 48$' "$table" || rw_fail "the table's window is not 64 x 48"
# llvmpipe's threads decide what the effects cost against each other.
[ "$(sed -n 's/^Renderer threads: \([0-9]*\).*/\1/p' "$table")" = "$(field .renderer_threads)" ] ||
    rw_fail "the threads differ: $(grep '^Renderer threads' "$table"), $(field .renderer_threads)"
[ "$(field '"\(.width) \(.height)"')" = "64 48" ] || rw_fail "the JSON's window is not 64 x 48"
grep -q "^Renderer: .*llvmpipe" "$table" || rw_fail "not Mesa's llvmpipe: $(head -n 1 "$table")"

echo "benchmark: the frames drawn"
# Each method's first frame builds what the GL needs for it and is not counted.
drawn=$(rw_swaps)
[ "$drawn" = "$(field '[.methods[].frames] | add + length')" ] ||
    rw_fail "$drawn frames drawn, $(field '[.methods[].frames] | add') counted and 3 first ones"

for method in 1 2 3; do
    echo "benchmark: method $method"
    row=$(grep "^| $method " "$table") || rw_fail "no row for method $method"
    set -- $(echo "$row" | awk -F '|' '{ print $3, $4, $5, $6 }')
    frames=$1 fps=$2 median=$3 p95=$4
    set -- $(field ".methods[] | select(.method == $method) |
                    \"\(.frames) \(.fps) \(.median_ms) \(.p95_ms)\"")
    same "$frames" "$1" && same "$fps" "$2" && same "$median" "$3" && same "$p95" "$4" ||
        rw_fail "method $method: the table has $frames, $fps, $median, $p95, the JSON $*"
    rw_holds "$frames >= 1 && $median > 0 && $median <= $p95" ||
        rw_fail "method $method: $frames frames, median $median, p95 $p95"
    # Frames over the frame rate is the time the method was drawn: at least
    # the seconds asked; and half the frames took the median or longer, so
    # together they cannot have taken longer than that.
    rw_holds "$frames / $fps >= $seconds * 0.999" ||
        rw_fail "method $method: $frames frames at $fps fps make less than $seconds s"
    rw_holds "$frames / 2 * $median / 1000 <= $frames / $fps * 1.001" ||
        rw_fail "method $method: $frames frames of $median ms do not fit $frames / $fps s"
done
update=$(sed -n 's/^One rain update, update(10.0): \([0-9.]*\) ms$/\1/p' "$table")
[ -n "$update" ] && same "$update" "$(field .update_ms)" || rw_fail "update costs differ"
rw_holds "$update > 0" || rw_fail "the update cost nothing"
echo "benchmark: passed"
