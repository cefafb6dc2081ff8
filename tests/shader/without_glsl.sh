#!/bin/sh
# Hides GLSL from the GL (Mesa's extension override), runs every shader
# operation under apitrace and checks that they made no GL call and printed
# nothing. The same run with GLSL shows that the recording sees such calls.
# Usage: without_glsl.sh PROGRAM
set -eu
program=$1
. tests/e2e/harness.sh

# run NAME [VARIABLE=VALUE...]: traces the program into $RW_OUT/NAME.*; NAME.calls
# gets the calls between the two glFinish that bracket the shader operations.
run() {
    name=$1
    shift
    env "$@" apitrace trace -o "$RW_OUT/$name.trace" "$program" \
        >"$RW_OUT/$name.stdout" 2>"$RW_OUT/$name.stderr" ||
        rw_fail "$name: the program failed: $(cat "$RW_OUT/$name.stderr")"
    apitrace dump --color=never "$RW_OUT/$name.trace" >"$RW_OUT/$name.dump"
    [ "$(grep -c '^[0-9]* glFinish()' "$RW_OUT/$name.dump")" = 2 ] ||
        rw_fail "$name: markers not recorded"
    awk '/^[0-9]+ glFinish\(\)/ { inside = !inside; next } inside && /^[0-9]+ / { print $2 }' \
        "$RW_OUT/$name.dump" >"$RW_OUT/$name.calls"
}

echo "without_glsl: with GLSL hidden"
run hidden MESA_EXTENSION_OVERRIDE=-GL_ARB_shading_language_100
grep -qx 'glsl 0, handles 0 0 0, status 0, location -1' "$RW_OUT/hidden.stderr" ||
    rw_fail "hidden: wrong state: $(cat "$RW_OUT/hidden.stderr")"
# Mesa announces the override with one line of its own.
sed '1{/^Warning: extension .GL_ARB_shading_language_100. cannot be disabled$/d;}' \
    "$RW_OUT/hidden.stdout" >"$RW_OUT/hidden.rest"
[ ! -s "$RW_OUT/hidden.rest" ] || rw_fail "hidden: printed [$(cat "$RW_OUT/hidden.rest")]"
[ ! -s "$RW_OUT/hidden.calls" ] || rw_fail "hidden: GL calls made: $(cat "$RW_OUT/hidden.calls")"

echo "without_glsl: with GLSL, for comparison"
run shown
grep -q '^glsl 1, handles [1-9]' "$RW_OUT/shown.stderr" ||
    rw_fail "shown: wrong state: $(cat "$RW_OUT/shown.stderr")"
for call in glCreateShaderObjectARB glLinkProgramARB glGetUniformLocationARB \
    glUniform1fARB glUniform1iARB glUseProgramObjectARB glDeleteObjectARB; do
    grep -q "^$call(" "$RW_OUT/shown.calls" || rw_fail "shown: no $call recorded"
done
echo "without_glsl: passed"
