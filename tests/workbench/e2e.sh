#!/bin/sh
# The workbench in the real program, driven by key presses under a virtual X
# server. Usage: e2e.sh CASE, from the repository root, with RW_BIN set.
#   keys            every program key and both texture-set keys change the surface
#   reload          a broken shader file reloaded keeps the earlier program drawing;
#                   a changed one takes effect; restored, the effect returns
#   missing-image   a missing image prints the loader's message, the program runs on
#   missing-shader  a missing shader file prints the build's message, the program runs on
set -eu
. tests/e2e/harness.sh
case_name=$1
work=$RW_OUT/work
out=$RW_OUT/stdout
rw_copy_data "$work"

# Differing pixels between two shots, the frame-rate meter's column left out.
differing() {
    rw_diff "$1" "$2" 680x800+120+0
}

# Press keys, wait for a frame drawn after them, take a shot.
press_and_shoot() {
    rw_key $1
    rw_drawn
    rw_shot "$2"
}

start() {
    rw_open "$work"
    # Point sprites, since lit spheres take seconds a frame on a software
    # renderer; the rain frozen, so that only the surface changes between shots.
    press_and_shoot "e a" "$RW_OUT/start.png"
}

expect_output() {
    printf '%s' "$1" >"$RW_OUT/expected"
    cmp -s "$RW_OUT/expected" "$out" ||
        rw_fail "standard output differs; expected [$1] got [$(cat "$out")]"
}

case $case_name in
keys)
    start
    rw_drawn
    rw_shot "$RW_OUT/still.png"
    [ "$(differing "$RW_OUT/start.png" "$RW_OUT/still.png")" = 0 ] ||
        rw_fail "the picture changes without a key"
    # The cobblestones first: their deep relief tells the parallax effects apart.
    previous=$RW_OUT/start.png
    for key in 0 2 3 4 5 6 7 8 1 9; do
        press_and_shoot "$key" "$RW_OUT/key$key.png"
        n=$(differing "$previous" "$RW_OUT/key$key.png")
        echo "key $key: $n pixels changed"
        [ "$n" -gt 500 ] || rw_fail "key $key changed only $n pixels"
        previous=$RW_OUT/key$key.png
    done
    # Key 9 brings the first texture set back, key 0 the second again.
    [ "$(differing "$RW_OUT/start.png" "$RW_OUT/key9.png")" = 0 ] ||
        rw_fail "key 9 did not restore the first texture set"
    press_and_shoot 0 "$RW_OUT/again0.png"
    [ "$(differing "$RW_OUT/key1.png" "$RW_OUT/again0.png")" = 0 ] ||
        rw_fail "key 0 did not bring the second texture set back"
    expect_output ""
    ;;
reload)
    start
    press_and_shoot 3 "$RW_OUT/effect.png"
    cp "$work/shaders/shader3.frag" "$RW_OUT/shader3.frag"

    echo "breaking shaders/shader3.frag and reloading"
    echo 'void main() { gl_FragColor = vec4(1.0); ' >"$work/shaders/shader3.frag"
    press_and_shoot r "$RW_OUT/broken.png"
    rw_until 10 grep -q InfoLog "$out" || rw_fail "no diagnostics after the reload"
    head -n 1 "$out" | grep -q '^Fragment Code Error:Shader InfoLog ([0-9]*):$' ||
        rw_fail "unexpected diagnostics: $(cat "$out")"
    [ "$(grep -c InfoLog "$out")" = 1 ] || rw_fail "more than one failure: $(cat "$out")"
    [ "$(differing "$RW_OUT/effect.png" "$RW_OUT/broken.png")" = 0 ] ||
        rw_fail "the earlier program no longer draws"
    rw_alive

    echo "changing the effect to plain red and reloading"
    printed=$(wc -c <"$out")
    echo 'void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }' >"$work/shaders/shader3.frag"
    press_and_shoot r "$RW_OUT/red.png"
    # Off centre, where the rain falls in front of the surface.
    [ "$(convert "$RW_OUT/red.png" -format '%[pixel:p{300,300}]' info:)" = "srgb(255,0,0)" ] ||
        rw_fail "the changed shader does not draw"

    echo "restoring shaders/shader3.frag and reloading"
    cp "$RW_OUT/shader3.frag" "$work/shaders/shader3.frag"
    press_and_shoot r "$RW_OUT/restored.png"
    [ "$(differing "$RW_OUT/effect.png" "$RW_OUT/restored.png")" = 0 ] ||
        rw_fail "the effect did not return"
    [ "$(wc -c <"$out")" = "$printed" ] || rw_fail "output after the repair: $(cat "$out")"
    ;;
missing-image)
    rm "$work/images/2-normalmap.png"
    start
    # The second set has lost its normal map: selecting it still draws.
    press_and_shoot 0 "$RW_OUT/set2.png"
    press_and_shoot 7 "$RW_OUT/set2-pom.png"
    [ "$(differing "$RW_OUT/set2.png" "$RW_OUT/set2-pom.png")" -gt 500 ] ||
        rw_fail "the surface does not change"
    expect_output "File could not be opened."
    rw_alive
    ;;
missing-shader)
    rm "$work/shaders/shader5.vert"
    start
    head -n 1 "$out" | grep -q '^Vertex Code Error:Shader InfoLog ([0-9]*):$' ||
        rw_fail "unexpected output: $(cat "$out")"
    [ "$(grep -c InfoLog "$out")" = 1 ] || rw_fail "more than one failure: $(cat "$out")"
    # Program 5 never built; selecting it draws without a shader and goes on.
    press_and_shoot 5 "$RW_OUT/unbuilt.png"
    press_and_shoot 6 "$RW_OUT/steep.png"
    [ "$(differing "$RW_OUT/unbuilt.png" "$RW_OUT/steep.png")" -gt 500 ] ||
        rw_fail "the surface does not change"
    rw_alive
    ;;
*)
    rw_fail "unknown case $case_name"
    ;;
esac
rw_stop
echo "ok: $case_name"
