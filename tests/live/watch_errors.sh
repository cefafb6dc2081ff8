#!/bin/sh
# A save that breaks a program under --watch: the located errors on standard
# error, the first of them in the window title, and the earlier program still
# drawing; the save that fixes it puts the title back. Compile and link
# failures of either stage, r while broken, two broken programs, and a
# program already broken at start-up.
set -eu
. tests/live/live.sh
vert=$DATA/shaders/shader2.vert
frag=$DATA/shaders/shader2.frag

title_is() { [ "$(live_title)" = "$1" ]; }
title_starts() { case $(live_title) in "$1"*) ;; *) return 1 ;; esac }
until_title_is() { rw_until 20 title_is "$1" || rw_fail "the title is '$(live_title)', not '$1'"; }
until_title_starts() {
    rw_until 20 title_starts "$1" || rw_fail "the title is '$(live_title)', not '$1...'"
}
# Standard error holds COUNT lines that begin with TEXT.
lines_are() {
    got=$(grep -c -F -e "$2" "$RW_OUT/stderr" || true)
    [ "$got" -eq "$1" ] || rw_fail "$got lines start with '$2', expected $1: $(cat "$RW_OUT/stderr")"
}

broken_fragment() {
    printf '#version 120\n// seeded error on line 5\n\nvoid main() {\n    gl_FragColor = brightness;\n}\n'
}
broken_vertex() {
    printf 'void main() {\n    gl_Position = ftransform();\n    int count = 1.5;\n}\n'
}

echo "errors: starting the program with --watch"
live_copy
cp "$vert" "$RW_OUT/shader2.vert"
rw_open "$DATA" $LIVE_OPTIONS --watch --shader 2
live_until_drawn
flat_source 0 1 0 >"$frag"
live_until_reloads 1
live_until_shows 'rgb(0,255,0)'

echo "errors: a fragment source that does not compile"
broken_fragment >"$frag"
live_until_reloads 2
until_title_starts "Tessaline - shaders/shader2.frag:5:"
lines_are 1 "shaders/shader2.frag:5:"
grep -q '^Fragment Code Error:Shader InfoLog' "$RW_OUT/stdout" || rw_fail "no log on stdout"
live_shows 'rgb(0,255,0)' || rw_fail "the earlier program stopped drawing"

echo "errors: the save that fixes it"
flat_source 0 0 1 >"$frag"
live_until_reloads 3
until_title_is Tessaline
live_until_shows 'rgb(0,0,255)'

echo "errors: a vertex source that does not compile, and r meanwhile"
broken_vertex >"$vert"
live_until_reloads 4
until_title_starts "Tessaline - shaders/shader2.vert:3:"
lines_are 1 "shaders/shader2.vert:3:"
rw_key r
rw_until 20 sh -c "[ \$(grep -c -F shaders/shader2.vert:3: '$RW_OUT/stderr') -eq 2 ]" ||
    rw_fail "r did not report the error again"
live_shows 'rgb(0,0,255)' || rw_fail "the earlier program stopped drawing"
title_starts "Tessaline - shaders/shader2.vert:3:" || rw_fail "r changed the title: $(live_title)"

echo "errors: a program that does not link"
printf 'void helper() {}\n' >"$vert"
live_until_reloads 5
until_title_is "Tessaline - shaders/shader2.vert, shaders/shader2.frag: error: vertex shader lacks \`main'"
cp "$RW_OUT/shader2.vert" "$vert"
live_until_reloads 6
until_title_is Tessaline
live_until_shows 'rgb(0,0,255)'

echo "errors: two programs broken, the title shows the first"
broken_fragment >"$DATA/shaders/shader5.frag"
live_until_reloads 7
until_title_starts "Tessaline - shaders/shader5.frag:5:"
broken_fragment >"$DATA/shaders/shader3.frag"
live_until_reloads 8
until_title_starts "Tessaline - shaders/shader3.frag:5:"
flat_source 1 0 0 >"$DATA/shaders/shader3.frag"
live_until_reloads 9
until_title_starts "Tessaline - shaders/shader5.frag:5:"
flat_source 1 0 0 >"$DATA/shaders/shader5.frag"
live_until_reloads 10
until_title_is Tessaline
rw_stop

echo "errors: a program broken at start-up"
broken_fragment >"$DATA/shaders/shader4.frag"
rw_xserver_start
rw_start "$DATA" $LIVE_OPTIONS --watch
RW_WID=""
window_titled() {
    RW_WID=$(xdotool search --onlyvisible --name '^Tessaline - ' 2>/dev/null | head -n 1) || true
    [ -n "$RW_WID" ]
}
rw_until 30 window_titled || rw_fail "no window titled with the error"
title_starts "Tessaline - shaders/shader4.frag:5:" || rw_fail "the title is '$(live_title)'"
live_until_drawn
[ "$(reloads)" -eq 0 ] || rw_fail "reloaded at start-up"
lines_are 1 "shaders/shader4.frag:5:"
flat_source 1 1 0 >"$DATA/shaders/shader4.frag"
live_until_reloads 1
until_title_is Tessaline
echo "errors: passed"
