#!/bin/sh
# What goes wrong with the user's effects, one clear line each: a mistake in
# --effect or --new-effect ends with status 2 before any window opens; an
# effect that does not compile is listed, selectable and drawn as a failed
# shipped program is, with its located errors, and a scripted run ends with
# status 1; one that lacks the workbench's uniforms and attributes draws
# without a word. --new-effect writes a shipped effect's sources, which draw
# as that effect does, and overwrites nothing.
set -eu
. tests/cli/cli.sh
rw_headless
fx=$RW_OUT/fx
mkdir -p "$fx/empty"
printf 'void main() {\n    gl_FragColor = vec4(1.0);\n}\n' >"$fx/plain.frag"
printf 'void main() {\n    gl_FragColor = vec4(1.0) * brightness;\n}\n' >"$fx/broken.frag"
printf 'void main() { gl_Position = ftransform(); }\n' >"$fx/lone.vert"

echo "mistakes: on the command line"
nine=""
for i in 1 2 3 4 5 6 7 8 9; do nine="$nine --effect $fx/plain.frag"; done
while IFS='|' read -r args said; do
    status=0
    # shellcheck disable=SC2086
    (cd "$fx" && "$RW_BIN" $args >"$RW_OUT/out" 2>"$RW_OUT/err") || status=$?
    [ $status = 2 ] || rw_fail "'$args' ended with $status"
    [ ! -s "$RW_OUT/out" ] || rw_fail "'$args' printed on standard output"
    [ "$(head -n 1 "$RW_OUT/err")" = "rainwright: $said" ] ||
        rw_fail "'$args' said: $(cat "$RW_OUT/err")"
    [ "$(wc -l <"$RW_OUT/err")" = 2 ] || rw_fail "'$args' said more: $(cat "$RW_OUT/err")"
done <<TABLE
--effect missing.frag|--effect: 'missing.frag' cannot be read: No such file or directory
--effect empty|--effect: 'empty' finds neither 'empty/empty.vert' nor 'empty/empty.frag'
--effect lone|--effect: 'lone' finds 'lone.vert' but no 'lone.frag'
--effect plain.frag,colour=red|--effect: 'plain.frag,colour=red' unknown key 'colour' (the key is name)
$nine|--effect: given 9 times; there is room for 8
--effect plain.frag --shader 10|--shader: '10' is not a whole number from 1 to 9
--effect plain.frag --compare 7,10|--compare: '7,10' is not A,B with both from 1 to 9
--effect plain.frag --uniform 10:x=1|--uniform: effect 10 is not one of the 1 to 9
--new-effect 9 mine|--new-effect: '9' is not a whole number from 1 to 8
--new-effect 7 mine --check|--new-effect excludes --check
TABLE

echo "mistakes: an effect that does not compile"
shoot "$RW_OUT/broken.png" --effect "$fx/broken.frag" --shader 9
[ $status = 1 ] || rw_fail "the broken effect's screenshot ended with $status"
grep -q -F 'Fragment Code Error:Shader InfoLog' "$RW_OUT/shot.out" ||
    rw_fail "no compiler's log: $(cat "$RW_OUT/shot.out")"
[ "$(cat "$RW_OUT/shot.err")" = "rainwright: 1 of the 5 images and 9 programs did not load or build" ] ||
    rw_fail "the failure is not counted: $(cat "$RW_OUT/shot.err")"
# A shipped program broken the same way draws the same fixed-function surface.
rw_copy_data "$RW_OUT/data"
cp "$fx/broken.frag" "$RW_OUT/data/shaders/shader3.frag"
shoot "$RW_OUT/shipped.png" --data "$RW_OUT/data" --shader 3
[ $status = 1 ] || rw_fail "the broken shipped program's screenshot ended with $status"
[ "$(scene_diff "$RW_OUT/broken.png" "$RW_OUT/shipped.png")" = 0 ] ||
    rw_fail "the broken effect is not drawn as a broken shipped program"
status=0
"$RW_BIN" --check --effect "$fx/broken.frag" >"$RW_OUT/out" 2>"$RW_OUT/err" || status=$?
[ $status = 1 ] || rw_fail "--check ended with $status"
grep -q "^$fx/broken.frag:2:" "$RW_OUT/err" || rw_fail "not located: $(cat "$RW_OUT/err")"

echo "mistakes: an effect without the workbench's uniforms says nothing"
shoot_ok "$RW_OUT/plain.png" --effect "$fx/plain.frag,name=Plain white" --shader 9

echo "mistakes: --new-effect"
(cd "$fx" && "$RW_BIN" --data "$RW_ROOT" --new-effect 7 mine >"$RW_OUT/out" 2>"$RW_OUT/err") ||
    rw_fail "--new-effect failed: $(cat "$RW_OUT/err")"
[ ! -s "$RW_OUT/err" ] || rw_fail "--new-effect said: $(cat "$RW_OUT/err")"
[ "$(cat "$RW_OUT/out")" = "wrote mine.vert and mine.frag from effect 7 Parallax occlusion mapping; add it with --effect mine" ] ||
    rw_fail "--new-effect said: $(cat "$RW_OUT/out")"
cmp -s shaders/shader7.vert "$fx/mine.vert" && cmp -s shaders/shader7.frag "$fx/mine.frag" ||
    rw_fail "the new files are not effect 7's sources"
shoot_ok "$RW_OUT/7.png" --shader 7 --set 2
shoot_ok "$RW_OUT/mine.png" --effect "$fx/mine" --shader 9 --set 2
[ "$(scene_diff "$RW_OUT/7.png" "$RW_OUT/mine.png")" = 0 ] ||
    rw_fail "the new effect does not draw as effect 7"
printf 'edited\n' >"$fx/mine.frag"
for existing in mine.vert mine.frag; do
    rm -f "$fx/other.vert" "$fx/other.frag"
    touch "$fx/other.${existing#mine.}"
    status=0
    (cd "$fx" && "$RW_BIN" --data "$RW_ROOT" --new-effect 3 other >"$RW_OUT/out" 2>"$RW_OUT/err") || status=$?
    [ $status = 1 ] || rw_fail "--new-effect over $existing ended with $status"
    [ "$(cat "$RW_OUT/err")" = "rainwright: --new-effect: other.${existing#mine.}: exists; nothing written" ] ||
        rw_fail "over $existing: $(cat "$RW_OUT/err")"
    [ "$(ls "$fx" | grep -c '^other\.')" = 1 ] && [ ! -s "$fx/other.${existing#mine.}" ] ||
        rw_fail "over $existing: a file was written"
done
status=0
(cd "$fx" && "$RW_BIN" --data "$RW_ROOT" --new-effect 7 mine >"$RW_OUT/out" 2>"$RW_OUT/err") || status=$?
[ $status = 1 ] && [ "$(cat "$fx/mine.frag")" = edited ] || rw_fail "an edited effect was overwritten"
echo "mistakes: passed"
