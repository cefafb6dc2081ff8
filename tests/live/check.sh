#!/bin/sh
# --check on the shipped files: exit 0 and nothing on standard error; on
# broken copies: exit 1, the loader's and compiler's messages on standard
# output and the located errors on standard error, of both stages where both
# are broken. A warning shows on every run, whatever the driver's cache. It
# draws no frame. Usage errors of the live-editing options need no display.
set -eu
. tests/live/live.sh
out=$RW_OUT/out
err=$RW_OUT/err

# Runs --check in $DATA under the swap logger; sets status.
run_check() {
    rm -f "$RW_OUT/swaps"
    status=0
    (cd "$DATA" && rw_preload && "$RW_BIN" --check --size 64x64 >"$out" 2>"$err") || status=$?
}

echo "check: --help, and usage errors, without a display"
env -u DISPLAY "$RW_BIN" --help >"$out"
for text in '^  --watch ' '^  --check ' 'draw offscreen through' 'FILE:LINE:COLUMN: error: MESSAGE'; do
    grep -q -- "$text" "$out" || rw_fail "--help does not say '$text'"
done
while read -r args; do
    status=0
    env -u DISPLAY "$RW_BIN" $args >"$out" 2>"$err" || status=$?
    [ "$status" -eq 2 ] || rw_fail "'$args' exited $status"
    grep -q -e '--check\|--watch' "$err" || rw_fail "'$args' did not name the option: $(cat "$err")"
    [ ! -s "$out" ] || rw_fail "'$args' printed on stdout"
done <<TABLE
--check --watch
--check --screenshot shot.png
--check --benchmark 1
--watch --screenshot shot.png
--check=maybe
TABLE

rw_xserver_start
live_copy
echo "check: the shipped files"
run_check
[ "$status" -eq 0 ] || rw_fail "exited $status: $(cat "$err")"
[ ! -s "$err" ] || rw_fail "printed on stderr: $(cat "$err")"
[ ! -s "$out" ] || rw_fail "printed on stdout: $(cat "$out")"
[ "$(rw_swaps)" -eq 0 ] || rw_fail "drew $(rw_swaps) frames"

# What is broken, the located line expected on stderr, and the usual message
# expected on stdout.
while IFS='|' read -r broken located message; do
    echo "check: $broken"
    rm -rf "$DATA"
    live_copy
    case $broken in
    fragment) printf 'void main() {\n    vec4 c = vec4(1.0);\n\n    gl_FragColor = c * brightness;\n}\n' \
        >"$DATA/shaders/shader3.frag" ;;
    vertex) printf 'void main() {\n    gl_Position = ftransform();\n    int n = 1.5;\n}\n' \
        >"$DATA/shaders/shader6.vert" ;;
    link) printf 'void helper() {}\n' >"$DATA/shaders/shader7.vert" ;;
    missing-image) rm "$DATA/images/2-normalmap.png" ;;
    damaged-image) head -c 200 "$RW_ROOT/images/rain.png" >"$DATA/images/rain.png" ;;
    esac
    run_check
    [ "$status" -eq 1 ] || rw_fail "$broken: exited $status"
    grep -q -F -e "$located" "$err" || rw_fail "$broken: no '$located' in: $(cat "$err")"
    grep -q -F -e "$message" "$out" || rw_fail "$broken: no '$message' in: $(cat "$out")"
    # Every line is about the broken file.
    others=$(grep -v -F -e "${located%%:*}:" "$err" | grep -v '^libpng ' || true)
    [ -z "$others" ] || rw_fail "$broken: lines about other files: $others"
    [ "$(rw_swaps)" -eq 0 ] || rw_fail "$broken: drew $(rw_swaps) frames"
done <<TABLE
fragment|shaders/shader3.frag:4:|Fragment Code Error:Shader InfoLog
vertex|shaders/shader6.vert:3:|Vertex Code Error:Shader InfoLog
link|shaders/shader7.vert, shaders/shader7.frag: error: vertex shader lacks \`main'|Program InfoLog
missing-image|images/2-normalmap.png: error: not loaded|File could not be opened.
damaged-image|images/rain.png: error: not loaded|setjmp failed for file
TABLE

echo "check: the errors of both stages, the fragment's after a vertex stage that fails"
rm -rf "$DATA"
live_copy
printf 'void main() {\n    gl_Position = ftransform();\n    int n = 1.5;\n}\n' >"$DATA/shaders/shader6.vert"
printf 'void main() {\n    gl_FragColor = vec4(1.0) * brightness;\n}\n' >"$DATA/shaders/shader6.frag"
run_check
[ "$status" -eq 1 ] || rw_fail "both stages: exited $status"
for located in shaders/shader6.vert:3: shaders/shader6.frag:2:; do
    grep -q "^$located" "$err" || rw_fail "both stages: no '$located' in: $(cat "$err")"
done
for message in 'Vertex Code Error:Shader InfoLog' 'Fragment Code Error:Shader InfoLog'; do
    grep -q -F -e "$message" "$out" || rw_fail "both stages: no '$message' in: $(cat "$out")"
done

# Mesa hands back a build it has cached with an empty log: without its
# cache turned off, a second run would print no warning. The cache is the
# test's own, in case it is not.
echo "check: a warning on every run, whatever the driver's cache"
rm -rf "$DATA"
live_copy
printf '#version 120\nvoid main() {\n    float v;\n    gl_FragColor = vec4(v);\n}\n' \
    >"$DATA/shaders/shader3.frag"
for run in 1 2; do
    status=0
    (cd "$DATA" && env -u MESA_SHADER_CACHE_DISABLE XDG_CACHE_HOME="$RW_OUT/cache" \
        MESA_SHADER_CACHE_DIR="$RW_OUT/cache" "$RW_BIN" --check --size 64x64 >"$out" 2>"$err") ||
        status=$?
    [ "$status" -eq 0 ] || rw_fail "warning, run $run: exited $status: $(cat "$err")"
    [ "$(cat "$err")" = "shaders/shader3.frag:4:25: warning: \`v' used uninitialized" ] ||
        rw_fail "warning, run $run: $(cat "$err")"
done

echo "check: --data names the files as the program opens them"
rm -rf "$DATA"
live_copy
printf 'void main() {\n    gl_FragColor = vec4(x);\n}\n' >"$DATA/shaders/shader1.frag"
status=0
(cd / && "$RW_BIN" --check --data "$DATA" --size 64x64 >"$out" 2>"$err") || status=$?
[ "$status" -eq 1 ] || rw_fail "--data: exited $status"
grep -q '^shaders/shader1.frag:2:' "$err" || rw_fail "--data: not located: $(cat "$err")"

echo "check: the swap logger counts the frames of a normal run"
rw_start "$DATA" --size 64x64 --method 3
rw_until 30 rw_swaps_reach 1 || rw_fail "no frame counted"
echo "check: passed"
