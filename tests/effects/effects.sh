#!/bin/sh
# Two effects of the user's own from a folder, the second with an include two
# levels deep, both including one shared file: each in a screenshot, in the
# contact sheet beside the shipped eight, and in the cost table and its JSON;
# a fault seeded in the shared file located at its line and column from
# Mesa's real log, for both; a missing include said at its #include line. In
# the window with --watch, a save of the shared file rebuilds both programs
# once, a fault saved in it leaves both drawing what was built before with
# the error in the title, a main file's save rebuilds its effect, the key n
# steps to the other and round to the first, and the state line gives the
# --effect options back, absolute, to draw the same picture.
set -eu
. tests/cli/cli.sh
. tests/live/live.sh
fx=$RW_OUT/fx
mkdir -p "$fx/lib"

# The shared file paints (R, G, B); WARN adds a warning of its own, which
# every build of a program that includes it says once.
shade() {
    printf '// shared by both effects\nvec3 shade() {\n%b    return vec3(%s, %s, %s);\n}\n' \
        "${4:-}" "$1" "$2" "$3" >"$fx/lib/shade.glsl"
}
shade 0.0 1.0 0.0
# tone: the shared colour turned, (r, g, b) to (g, b, r).
printf '#include "shade.glsl"\nvec3 tone() {\n    return shade().gbr;\n}\n' >"$fx/lib/tone.glsl"
printf '#version 120\n#include "lib/shade.glsl"\nvoid main() {\n    gl_FragColor = vec4(shade(), 1.0);\n}\n' \
    >"$fx/ripple.frag"
printf '#version 120\nvoid main() {\n    gl_TexCoord[0] = gl_MultiTexCoord0;\n    gl_Position = ftransform();\n}\n' \
    >"$fx/glow.vert"
printf '#version 120\n#include "lib/tone.glsl"\nvoid main() {\n    gl_FragColor = vec4(tone(), 1.0);\n}\n' \
    >"$fx/glow.frag"
# Relative to the repository root, where the tests run.
effects="--effect $fx/ripple.frag --effect $fx/glow"

# The picture shows the square in COLOUR, most of the scene wide.
shows() {
    set -- $(rw_box "$1" "$2" $scene) none
    [ "$1" != none ] && rw_holds "($3 - $1 + 1) > 0.5 * ${size%x*}"
}

rw_headless
echo "effects: each in a screenshot"
# shellcheck disable=SC2086
shoot_ok "$RW_OUT/9.png" $effects --shader 9
shows "$RW_OUT/9.png" 'rgb(0,255,0)' || rw_fail "effect 9 does not paint the shared green"
# shellcheck disable=SC2086
shoot_ok "$RW_OUT/10.png" $effects --shader 10
shows "$RW_OUT/10.png" 'rgb(255,0,0)' || rw_fail "effect 10 does not paint the green turned red"

echo "effects: the contact sheet of ten"
sheet=$RW_OUT/sheet.png
# shellcheck disable=SC2086
"$RW_BIN" --size $size $effects --contact-sheet "$sheet" >"$RW_OUT/out" 2>&1 ||
    rw_fail "the sheet ended with $?: $(cat "$RW_OUT/out")"
[ ! -s "$RW_OUT/out" ] || rw_fail "the sheet printed: $(cat "$RW_OUT/out")"
# Five columns and two rows of cells of the window's size, a gap around each.
w=${size%x*} h=${size#*x}
set -- $(identify -format '%w %h' "$sheet")
gap=$((($1 - 5 * w) / 6))
label=$((($2 - 2 * h - 3 * gap) / 2))
rw_holds "$gap > 0 && $label > 0 && $1 == 5 * $w + 6 * $gap" ||
    rw_fail "a sheet of $1x$2 is not five cells wide"
for effect in 1 9 10; do
    [ -f "$RW_OUT/$effect.png" ] || shoot_ok "$RW_OUT/$effect.png" --shader $effect
    x=$((gap + (effect - 1) % 5 * (w + gap))) y=$((gap + (effect - 1) / 5 * (h + label + gap)))
    convert "$sheet" -crop ${size}+$x+$y +repage "$RW_OUT/cell.png"
    [ "$(scene_diff "$RW_OUT/cell.png" "$RW_OUT/$effect.png")" = 0 ] ||
        rw_fail "cell $effect is not effect $effect's screenshot"
    convert "$sheet" -crop ${w}x$label+$x+$((y + h)) +repage "$RW_OUT/label$effect.png"
    [ -n "$(rw_box "$RW_OUT/label$effect.png" white)" ] || rw_fail "cell $effect has no label"
done
cmp -s "$RW_OUT/label9.png" "$RW_OUT/label10.png" && rw_fail "cells 9 and 10 have the same label"

echo "effects: the cost table and its JSON"
# shellcheck disable=SC2086
"$RW_BIN" --size 64x64 $effects --benchmark 0.01 --json "$RW_OUT/cost.json" >"$RW_OUT/table" \
    2>"$RW_OUT/err" || rw_fail "the benchmark ended with $?: $(cat "$RW_OUT/err")"
for row in '| 9 ripple |' '| 10 glow |'; do
    grep -q -F -e "$row" "$RW_OUT/table" || rw_fail "the cost table has no row '$row'"
done
jq -e '[.effects[].effect] == [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]
       and .effects[8].name == "ripple" and .effects[9].name == "glow"
       and all(.effects[]; .frames >= 30)' "$RW_OUT/cost.json" >/dev/null ||
    rw_fail "the JSON lacks the effects: $(cat "$RW_OUT/cost.json")"

echo "effects: a fault in the shared file, located for both"
shade 0.0 1.0 q
status=0
# shellcheck disable=SC2086
"$RW_BIN" --check $effects >"$RW_OUT/out" 2>"$RW_OUT/err" || status=$?
[ $status = 1 ] || rw_fail "--check ended with $status"
located="$fx/lib/shade.glsl:3:27: error: \`q' undeclared"
[ "$(grep -c -x -F -e "$located" "$RW_OUT/err")" = 2 ] ||
    rw_fail "not located once for each effect: $(cat "$RW_OUT/err")"
grep -q -F 'Fragment Code Error:Shader InfoLog' "$RW_OUT/out" &&
    grep -q -E "^0:[0-9]+\([0-9]+\): error: \`q' undeclared" "$RW_OUT/out" ||
    rw_fail "Mesa's log is not on standard output: $(cat "$RW_OUT/out")"
others=$(grep -v -F -e "$fx/lib/shade.glsl:" "$RW_OUT/err" || true)
[ -z "$others" ] || rw_fail "lines about other files: $others"

echo "effects: a missing include, at its line"
shade 0.0 1.0 0.0
mv "$fx/lib/tone.glsl" "$fx/lib/tone.away"
status=0
# shellcheck disable=SC2086
"$RW_BIN" --check $effects >"$RW_OUT/out" 2>"$RW_OUT/err" || status=$?
[ $status = 1 ] || rw_fail "--check ended with $status"
[ "$(cat "$RW_OUT/err")" = "$fx/glow.frag:2:10: error: #include \"lib/tone.glsl\": $fx/lib/tone.glsl cannot be read: No such file or directory" ] ||
    rw_fail "the missing include: $(cat "$RW_OUT/err")"
mv "$fx/lib/tone.away" "$fx/lib/tone.glsl"

echo "effects: the window, a save of the shared file"
rw_xserver_start
# shellcheck disable=SC2086
rw_open . $LIVE_OPTIONS --watch $effects --shader 9
live_until_drawn
live_until_shows 'rgb(0,255,0)'
shade 0.0 0.0 1.0 '    float unset;\n    float unused = unset;\n'
live_until_reloads 1
grep -q -x -F "reloaded $fx/lib/shade.glsl" "$RW_OUT/stderr" || rw_fail "not said reloaded: $(cat "$RW_OUT/stderr")"
live_until_shows 'rgb(0,0,255)'
# Each build says the warning once: one build each.
warned="$fx/lib/shade.glsl:4:20: warning: \`unset' used uninitialized"
[ "$(grep -c -x -F -e "$warned" "$RW_OUT/stderr")" = 2 ] ||
    rw_fail "not rebuilt once each: $(cat "$RW_OUT/stderr")"

echo "effects: a fault saved in the shared file keeps both programs drawing"
shade 0.0 0.0 q
live_until_reloads 2
title="Tessaline - $fx/lib/shade.glsl:3:27: error: \`q' undeclared"
title_is() { [ "$(live_title)" = "$title" ]; }
rw_until 20 title_is || rw_fail "the title is: $(live_title)"
[ "$(grep -c -x -F -e "${title#Tessaline - }" "$RW_OUT/stderr")" = 2 ] ||
    rw_fail "not located once for each: $(cat "$RW_OUT/stderr")"
live_shows 'rgb(0,0,255)' || rw_fail "the program built before does not draw"

echo "effects: saves of the shared file and of a main file"
shade 1.0 0.0 1.0
live_until_reloads 3
live_until_shows 'rgb(255,0,255)'
plain_title() { [ "$(live_title)" = Tessaline ]; }
rw_until 20 plain_title || rw_fail "the title kept the error: $(live_title)"
printf 'void main() {\n    gl_FragColor = vec4(1.0);\n}\n' >"$fx/ripple.frag"
live_until_reloads 4
grep -q -x -F "reloaded $fx/ripple.frag" "$RW_OUT/stderr" || rw_fail "the main file's save was not said"
live_until_shows 'rgb(255,255,255)'
rw_key n
live_until_shows 'rgb(0,255,255)'

echo "effects: the state line"
rw_key p
rw_until 20 grep -q '^rainwright ' "$RW_OUT/stdout" || rw_fail "p printed no state line"
line=$(grep '^rainwright ' "$RW_OUT/stdout")
case $line in
*"--effect $fx/ripple.frag --effect $fx/glow.vert,$fx/glow.frag "*"--shader 10 "*) ;;
*) rw_fail "the state line lacks the effects: $line" ;;
esac
rw_shot "$RW_OUT/window.png"
# shellcheck disable=SC2086
"$RW_BIN" ${line#rainwright } --screenshot "$RW_OUT/state.png" ||
    rw_fail "the state line's screenshot failed"
[ "$(scene_diff "$RW_OUT/state.png" "$RW_OUT/window.png")" = 0 ] ||
    rw_fail "the state line does not draw the window's picture"
echo "effects: n after the last effect is the first"
rw_key n p
rw_until 20 grep -q -e '--shader 1 ' "$RW_OUT/stdout" || rw_fail "n did not go round: $(cat "$RW_OUT/stdout")"
rw_alive
echo "effects: passed"
