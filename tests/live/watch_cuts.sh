#!/bin/sh
# Under --watch, a save written in two opens 60 ms apart (the head, closed,
# then the tail appended, as scripts and some tools write) is applied once,
# with no error, wherever the cut falls: a head that fails to compile only at
# its end waits until the file settles. A source that really ends broken is
# still reported once it has stood.
set -eu
. tests/live/live.sh
frag=$DATA/shaders/shader2.frag
new=$RW_OUT/new

echo "cuts: starting the program with --watch"
live_copy
rw_open "$DATA" $LIVE_OPTIONS --watch --shader 2
live_until_drawn
n=0

# The head of the source saved, then its tail: bytes CUT and on.
save_in_two_opens() {
    head -c "$1" "$new" >"$frag"
    sleep 0.06
    tail -c +$(($1 + 1)) "$new" >>"$frag"
}

# where the cut falls in the flat source, its offset, and the colour saved
while read -r where cut r g b colour; do
    echo "cuts: $where"
    flat_source "$r" "$g" "$b" >"$new"
    save_in_two_opens "$cut"
    n=$((n + 1))
    live_until_reloads $n
    live_until_shows "$colour"
done <<TABLE
after_the_version_line 13 0 1 0 rgb(0,255,0)
after_the_comment 22 0 0 1 rgb(0,0,255)
in_a_word 25 1 0 1 rgb(255,0,255)
before_the_brace 34 0 1 1 rgb(0,255,255)
in_a_call 62 1 1 1 rgb(255,255,255)
after_the_statement 75 0 1 0 rgb(0,255,0)
TABLE
sleep 1.2
[ "$(reloads)" -eq $n ] || rw_fail "a save was applied more than once: $(reloads) reloads"
got=$(grep -v '^reloaded shaders/shader2.frag$' "$RW_OUT/stderr" || true)
[ -z "$got" ] || rw_fail "unexpected on standard error: $got"
[ ! -s "$RW_OUT/stdout" ] || rw_fail "printed on stdout: $(cat "$RW_OUT/stdout")"

echo "cuts: a source that ends broken is reported once it has stood"
printf 'void main() {\n    gl_FragColor = vec4(1.0);\n' >"$frag"
live_until_reloads $((n + 1))
grep -q '^shaders/shader2.frag:2:.*: error: ' "$RW_OUT/stderr" ||
    rw_fail "the broken end was not reported: $(cat "$RW_OUT/stderr")"
echo "cuts: passed"
