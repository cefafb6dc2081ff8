#!/bin/sh
# uniform NAME VALUE on each type the program declares, seen on the window;
# every way of getting it wrong, one line each and nothing changed; the
# settings kept across a reload and a save, cleared by uniform NAME, and in
# the state line, whose screenshot shows the same; --uniform at start-up.
set -eu
. tests/console/console.sh
data=$RW_OUT/data
mkdir -p "$data"
cp -R shaders images "$data/"
# Program 1 paints the square in a colour of all five kinds of uniform.
fragment() {
    cat <<EOF2
#version 120
uniform float red;
uniform vec2 greenBlue;
uniform vec3 gain = vec3(1.0);
uniform vec4 lift;
uniform int steps;
void main() {
    vec3 colour = vec3(red + 0.1 * float(steps), greenBlue) * gain + lift.rgb * lift.a * $1;
    gl_FragColor = vec4(colour, 1.0);
}
EOF2
}
fragment 1.0 >"$data/shaders/shader1.frag"
save() {
    cat >"$data/shaders/.next"
    mv "$data/shaders/.next" "$data/shaders/shader1.frag"
}

# The square's middle, "R G B"; the window is 200 by 200.
middle() {
    convert "$1" -format '%[fx:int(255*p{100,100}.r+0.5)] %[fx:int(255*p{100,100}.g+0.5)] %[fx:int(255*p{100,100}.b+0.5)]' info:
}
near() {
    set -- $1 $2
    rw_holds "($1 - $4) ^ 2 <= 1 && ($2 - $5) ^ 2 <= 1 && ($3 - $6) ^ 2 <= 1"
}
shows() {
    rw_shot "$RW_OUT/window.png" && near "$(middle "$RW_OUT/window.png")" "$1"
}
until_shows() {
    rw_until 30 shows "$1" ||
        rw_fail "${2:-}the square is $(middle "$RW_OUT/window.png"), not $1"
}

rw_xserver_start
console_start --data "$data" --watch --size $size --method 3 --frozen
rw_wait_window
until_shows "0 0 0"

echo "uniforms: each type"
# command | the colour it gives
steps=$(
    cat <<'STEPS'
uniform red 1|255 0 0
uniform greenBlue 0.5,1|255 128 255
uniform gain 0.5,1,1|128 128 255
uniform lift 0,0.2,0,1|128 179 255
uniform steps 3|166 179 255
STEPS
)
echo "$steps" | while IFS='|' read -r command colour; do
    echo "uniforms: $command"
    send "$command"
    until_shows "$colour" "after '$command' "
done
set_list="uniforms: gain vec3 0.5,1,1 (set); greenBlue vec2 0.5,1 (set); lift vec4 0,0.2,0,1 (set); red float 1 (set); steps int 3 (set)"
[ "$(reply uniforms "uniforms: ")" = "$set_list" ] || rw_fail "uniforms said: $(sed -n '$p' "$RW_OUT/stdout")"

echo "uniforms: each mistake is one line and changes nothing"
# command | its message after "console: line N: "
mistakes=$(
    cat <<'MISTAKES'
uniform nope 1|uniform: program 1 has no active uniform 'nope' ('uniforms' lists them)
uniform red 1,2|uniform: 'red' is a float: it takes 1 number, not 2
uniform gain 1|uniform: 'gain' is a vec3: it takes 3 numbers, not 1
uniform lift 1,2,3,4,5|uniform: '1,2,3,4,5' is not one to four numbers separated by commas
uniform steps 2.5|uniform: 'steps' is an int: '2.5' is not a whole number
uniform steps x|uniform: 'x' is not one to four numbers separated by commas
uniform 9lives 1|uniform: '9lives' is not a uniform's name
uniform red 1 2|uniform: expects 'uniform NAME [VALUE[,VALUE...]]'
MISTAKES
)
echo "$mistakes" | while IFS='|' read -r command message; do
    errors=$(stderr_lines)
    send "$command"
    [ "$(reply uniforms "uniforms: ")" = "$set_list" ] || rw_fail "'$command' changed the uniforms"
    [ "$(stderr_lines)" = $((errors + 1)) ] || rw_fail "'$command' said not one line: $(tail -n 3 "$RW_OUT/stderr")"
    said=$(tail -n 1 "$RW_OUT/stderr" | sed 's/^console: line [0-9]*: //')
    [ "$said" = "$message" ] || rw_fail "'$command' said '$(tail -n 1 "$RW_OUT/stderr")'"
done
until_shows "166 179 255"

echo "uniforms: kept across a reload and a save"
send reload
[ "$(reply uniforms "uniforms: ")" = "$set_list" ] || rw_fail "reload lost the settings"
until_shows "166 179 255" "after reload "
fragment 2.0 | save
until_shows "166 230 255" "after a save "

echo "uniforms: the state line"
line=$(state_line)
case $line in *" --uniform red=1 --uniform greenBlue=0.5,1 --uniform gain=0.5,1,1 --uniform lift=0,0.2,0,1 --uniform steps=3"*) ;;
*) rw_fail "the state line lacks the settings: $line" ;; esac
shoot_state "$RW_OUT/state.png" "$line"
near "$(middle "$RW_OUT/state.png")" "166 230 255" ||
    rw_fail "the state line's screenshot is $(middle "$RW_OUT/state.png")"

echo "uniforms: cleared"
send "uniform lift"
until_shows "166 128 255" "after clearing lift "
[ "$(reply uniforms "uniforms: ")" = "uniforms: gain vec3 0.5,1,1 (set); greenBlue vec2 0.5,1 (set); lift vec4 0,0,0,0; red float 1 (set); steps int 3 (set)" ] ||
    rw_fail "after clearing: $(sed -n '$p' "$RW_OUT/stdout")"

echo "uniforms: a program that did not build has none, and gets them back when it does"
# Compiled, but not linked: the square falls back to the fixed pipeline.
printf 'void missing();\nvoid main() { missing(); }\n' | save
rw_until 30 grep -q "unresolved reference" "$RW_OUT/stderr" || rw_fail "the broken save was not built"
errors=$(stderr_lines)
send "uniform red 0.5"
[ "$(reply uniforms "uniforms: ")" = "uniforms: none (program 1 is not built)" ] ||
    rw_fail "the broken program listed: $(sed -n '$p' "$RW_OUT/stdout")"
[ "$(stderr_lines)" = $((errors + 1)) ] && tail -n 1 "$RW_OUT/stderr" |
    grep -qx "console: line [0-9]*: uniform: program 1 is not built: it has no uniforms" ||
    rw_fail "the broken program said: $(tail -n 2 "$RW_OUT/stderr")"
fragment 1.0 | save
until_shows "166 128 255" "after the fix "
rw_stop

echo "uniforms: --uniform"
rw_xserver_start
shoot "$RW_OUT/option.png" --data "$data" --uniform red=0.5 --uniform steps=2 --uniform greenBlue=0,1
[ $status = 0 ] || rw_fail "--uniform ended with $status: $(cat "$RW_OUT/shot.err")"
near "$(middle "$RW_OUT/option.png")" "179 0 255" || rw_fail "--uniform gave $(middle "$RW_OUT/option.png")"
shoot "$RW_OUT/wrong.png" --data "$data" --uniform red=0.5 --uniform nope=1
[ $status = 1 ] || rw_fail "a wrong --uniform ended with $status"
grep -qx "rainwright: --uniform nope=1: program 1 has no active uniform 'nope' ('uniforms' lists them)" "$RW_OUT/shot.err" ||
    rw_fail "--uniform nope=1 said: $(cat "$RW_OUT/shot.err")"
near "$(middle "$RW_OUT/wrong.png")" "128 0 0" || rw_fail "the settings before the wrong one were lost"
echo "uniforms: passed"
