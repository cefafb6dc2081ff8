#!/bin/sh
# A program of its own with a uniform of each settable kind: an int's
# stepper steps it, its clear button gives the setting up, and a vec3's
# field takes three numbers; each as the state line then prints it.
set -eu
. tests/e2e/harness.sh
data=$RW_OUT/data
rw_copy_data "$data"
cat >"$data/shaders/shader1.frag" <<'GLSL'
uniform sampler2D colourMap;
uniform vec3 tint;
uniform vec4 offset;
uniform int steps;
uniform vec2 scale;
void main() {
    vec3 c = texture2D(colourMap, gl_TexCoord[0].st * (scale + 1.0)).rgb;
    gl_FragColor = vec4(c * (tint + 1.0) + offset.rgb * float(steps), 1.0);
}
GLSL

settle() {
    rw_until 60 rw_swaps_reach $(($(rw_swaps) + 5)) || rw_fail "no new frames within 60 s"
}
lines=0
state_line() {
    lines=$((lines + 1))
    rw_key p
    rw_until 10 sh -c "[ \$(grep -c '^rainwright ' '$RW_OUT/stdout') -ge $lines ]" ||
        rw_fail "p printed no state line"
    grep '^rainwright ' "$RW_OUT/stdout" | tail -n 1
}
holds() {
    case $(state_line) in *"$1"*) ;; *) rw_fail "$2: $(grep '^rainwright ' "$RW_OUT/stdout" | tail -n 1)" ;; esac
}

echo "types: the program with its own uniforms"
rw_open "$data" --panel --shader 1 --frozen --method 3 --uniform steps=3
rw_drawn
# The uniforms by name: offset (vec4), scale (vec2), steps (int), tint (vec3).
echo "types: the int's + steps it"
xdotool mousemove 718 495 click 1
settle
holds "--uniform steps=4" "+ did not step 3 to 4"
echo "types: its clear gives the setting up"
xdotool mousemove 687 476 click 1
settle
case $(state_line) in *steps=*) rw_fail "clear left the setting" ;; esac
echo "types: the vec3's field takes three numbers"
xdotool mousemove 640 557 click 1
settle
xdotool type 0.25,0.5,1
xdotool key Return
settle
holds "--uniform tint=0.25,0.5,1" "the typed tint was not taken"
rw_alive
[ ! -s "$RW_OUT/stderr" ] || rw_fail "printed on stderr: $(cat "$RW_OUT/stderr")"
echo "types: passed"
