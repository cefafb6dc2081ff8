#!/bin/sh
# Faults and bad input: runs the real program from a prepared copy of its
# files with one thing broken, checks its exact output and that it keeps
# running and drawing. Usage: faults.sh CASE (the cases are listed below).
set -eu
. tests/e2e/harness.sh
case_name=$1
work=$RW_OUT/work
out=$RW_OUT/stdout
rw_copy_data "$work"

# A pair that compiles but cannot link: the fragment stage reads a varying
# that the vertex stage never writes.
unlinkable_vertex='void main() { gl_Position = ftransform(); }'
unlinkable_fragment='varying vec3 neverWritten; void main() { gl_FragColor = vec4(neverWritten, 1.0); }'

expect_output() {
    printf '%s' "$1" >"$RW_OUT/expected"
    cmp -s "$RW_OUT/expected" "$out" ||
        rw_fail "standard output differs; expected [$(cat "$RW_OUT/expected")] got [$(cat "$out")]"
}

# Standard output must be exactly COUNT info-log blocks whose header starts
# with PREFIX, each announcing the length of its log plus the NUL. A third
# argument skips that many bytes of output printed earlier.
expect_blocks() {
    tail -c +$((${3:-0} + 1)) "$out" >"$RW_OUT/new"
    awk -v prefix="$1" -v count="$2" '
        function close_block() { if (n != "" && bytes != n) bad = "length " n " announced, " bytes " printed" }
        index($0, prefix) == 1 && match($0, /InfoLog \([0-9]+\):$/) {
            close_block()
            n = substr($0, RSTART + 9, RLENGTH - 11) + 0; bytes = 0; blocks++; next
        }
        NR == 1 { bad = "unexpected first line: " $0 }
        { bytes += length($0) + 1 }
        END {
            close_block()
            if (blocks != count) bad = blocks " blocks instead of " count
            if (bad != "") { print bad; exit 1 }
        }' "$RW_OUT/new" >"$RW_OUT/why" || rw_fail "$(cat "$RW_OUT/why"); output: $(cat "$RW_OUT/new")"
}

# The window keeps drawing: zooming out changes the picture.
expect_drawing() {
    rw_shot "$RW_OUT/before.png"
    rw_key minus minus
    rw_drawn
    rw_shot "$RW_OUT/after.png"
    [ "$(rw_diff "$RW_OUT/before.png" "$RW_OUT/after.png")" != 0 ] ||
        rw_fail "the picture did not change after zooming"
    rw_alive
}

# Pixels that differ from the picture FILE, the meter's column left out.
differs_from() {
    rw_shot "$RW_OUT/now.png"
    rw_diff "$1" "$RW_OUT/now.png" 680x800+120+0
}

size() { wc -c <"$out"; }

start() {
    rw_open "$work"
    # Point sprites: lit spheres would take seconds a frame on a software renderer.
    rw_key e
    rw_drawn
}

case $case_name in
no-images)
    rm -r "$work/images"
    start
    expect_output "File could not be opened.File could not be opened.File could not be opened.File could not be opened.File could not be opened."
    ;;
truncated-image)
    size=$(wc -c <"$work/images/1-heightmap.png")
    head -c $((size / 2)) "$RW_ROOT/images/1-heightmap.png" >"$work/images/1-heightmap.png"
    start
    expect_output "setjmp failed for file"
    ;;
not-png)
    echo "not an image" >"$work/images/2-normalmap.png"
    start
    expect_output "File is not a valid png file"
    ;;
16-bit-image)
    convert "$RW_ROOT/images/1-normalmap.png" -depth 16 "PNG48:$work/images/1-normalmap.png"
    start
    expect_output "File has an unsupported bit depth. The bit depth must be 8."
    ;;
palette-image)
    convert "$RW_ROOT/images/rain.png" -colors 16 "PNG8:$work/images/rain.png"
    start
    expect_output "File has an unsupported color type. RGB and RGBA images are supported."
    ;;
no-shaders)
    rm -r "$work/shaders"
    start
    expect_blocks "Vertex Code Error:Shader InfoLog (" 8
    ;;
missing-vertex)
    rm "$work/shaders/shader3.vert"
    start
    expect_blocks "Vertex Code Error:Shader InfoLog (" 1
    ;;
bad-fragment)
    echo "this is not GLSL" >"$work/shaders/shader4.frag"
    start
    expect_blocks "Fragment Code Error:Shader InfoLog (" 1
    ;;
no-link)
    echo "$unlinkable_vertex" >"$work/shaders/shader5.vert"
    echo "$unlinkable_fragment" >"$work/shaders/shader5.frag"
    start
    expect_blocks "Program InfoLog (" 1
    ;;
edit-reload)
    # Edit the selected program while the program runs; the rain stands still
    # so that pictures can be compared.
    start
    rw_key a r
    rw_drawn
    rw_shot "$RW_OUT/good.png"
    cp "$work/shaders/shader1.frag" "$RW_OUT/shader1.frag"
    cp "$work/shaders/shader1.vert" "$RW_OUT/shader1.vert"

    before=$(size)
    echo "this is not GLSL" >"$work/shaders/shader1.frag"
    rw_key r
    rw_drawn
    expect_blocks "Fragment Code Error:Shader InfoLog (" 1 "$before"
    [ "$(differs_from "$RW_OUT/good.png")" = 0 ] || rw_fail "the earlier program stopped drawing"

    before=$(size)
    echo "$unlinkable_vertex" >"$work/shaders/shader1.vert"
    echo "$unlinkable_fragment" >"$work/shaders/shader1.frag"
    rw_key r
    rw_drawn
    expect_blocks "Program InfoLog (" 1 "$before"
    [ "$(differs_from "$RW_OUT/good.png")" != 0 ] || rw_fail "a failed link still draws the program"

    before=$(size)
    cp "$RW_OUT/shader1.frag" "$RW_OUT/shader1.vert" "$work/shaders/"
    rw_key r
    rw_drawn
    [ "$(size)" = "$before" ] || rw_fail "the restored shader printed: $(tail -c +$((before + 1)) "$out")"
    [ "$(differs_from "$RW_OUT/good.png")" = 0 ] || rw_fail "the restored shader does not draw as before"
    rw_key a
    ;;
*)
    rw_fail "unknown case $case_name"
    ;;
esac
expect_drawing
rw_stop
echo "faults: $case_name passed"
