#!/bin/sh
# Exit statuses: a copy of shaders/ and images/ with one thing broken, read
# through --data from another folder; the picture (or the table) is still
# written, the usual failure messages print as always, and only a run where
# everything loaded and built ends with 0.
set -eu
. tests/cli/cli.sh
# The scripted modes need no display server: they draw offscreen.
rw_headless
data=$RW_OUT/data
elsewhere=$RW_OUT/elsewhere
mkdir -p "$elsewhere"

# case | how the copy is broken | status | text on stdout
cases=$(
    cat <<'CASES'
intact|true|0|
bad fragment|echo 'not glsl' >>shaders/shader5.frag|1|Fragment Code Error:
bad vertex|echo 'not glsl' >>shaders/shader2.vert|1|Vertex Code Error:
no fragment file|rm shaders/shader8.frag|1|Fragment Code Error:
no link|printf 'varying vec3 v; void main() { gl_FragColor = vec4(v, 1.0); }' >shaders/shader3.frag|1|Program InfoLog
no rain image|rm images/rain.png|1|File could not be opened.
not a png|echo 'no picture' >images/1-heightmap.png|1|File is not a valid png file
truncated image|head -c 100 images/2-normalmap.png >cut && mv cut images/2-normalmap.png|1|setjmp failed for file
CASES
)
echo "$cases" | while IFS='|' read -r name break status_expected text; do
    echo "status: $name"
    rw_copy_data "$data"
    (cd "$data" && eval "$break")
    # From another folder: the picture's name is taken from there, the data from --data.
    status=0
    (cd "$elsewhere" && "$RW_BIN" --size $size --method 3 --data "$data" \
        --screenshot shot.png >"$RW_OUT/out" 2>"$RW_OUT/err") || status=$?
    [ $status = "$status_expected" ] ||
        rw_fail "$name: status $status, not $status_expected: $(cat "$RW_OUT/out" "$RW_OUT/err")"
    [ -s "$elsewhere/shot.png" ] || rw_fail "$name: no picture in the working folder"
    [ ! -e "$data/shot.png" ] || rw_fail "$name: the picture went into the data folder"
    if [ -n "$text" ]; then
        grep -qF "$text" "$RW_OUT/out" || rw_fail "$name: stdout lacks '$text': $(cat "$RW_OUT/out")"
        grep -q '^rainwright: 1 of the 5 images and 8 programs did not load or build$' \
            "$RW_OUT/err" || rw_fail "$name: stderr does not say what failed: $(cat "$RW_OUT/err")"
    else
        [ ! -s "$RW_OUT/out" ] && [ ! -s "$RW_OUT/err" ] ||
            rw_fail "$name: printed $(cat "$RW_OUT/out" "$RW_OUT/err")"
        # Read through --data, the picture is the one taken in the repository
        # (its text names the folder).
        shoot_ok "$RW_OUT/here.png" --method 3
        [ "$(rw_diff "$RW_OUT/here.png" "$elsewhere/shot.png")" = 0 ] ||
            rw_fail "--data drew another picture"
    fi
    rm "$elsewhere/shot.png"
done

echo "status: nothing readable at all"
status=0
(cd "$elsewhere" && "$RW_BIN" --size $size --method 3 --screenshot shot.png >"$RW_OUT/out" \
    2>"$RW_OUT/err") || status=$?
[ $status = 1 ] || rw_fail "without files the status was $status"
grep -q '^rainwright: 13 of the 5 images and 8 programs' "$RW_OUT/err" ||
    rw_fail "without files: $(cat "$RW_OUT/err")"

echo "status: the benchmark with a broken shader"
rw_copy_data "$data"
echo 'not glsl' >>"$data/shaders/shader1.frag"
status=0
"$RW_BIN" --size 32x32 --data "$data" --benchmark 0.01 --json "$RW_OUT/b.json" \
    >"$RW_OUT/out" 2>"$RW_OUT/err" || status=$?
[ $status = 1 ] || rw_fail "the benchmark's status was $status: $(cat "$RW_OUT/err")"
grep -q '^| 3 point sprites |' "$RW_OUT/out" || rw_fail "no table: $(cat "$RW_OUT/out")"
jq -e 'has("update_ms")' "$RW_OUT/b.json" >/dev/null || rw_fail "no JSON"
echo "status: passed"
