#!/bin/sh
# Hides GLSL from the GL (Mesa's extension override), runs every shader
# operation under apitrace and checks that they made no GL call and printed
# nothing. The same run with GLSL shows that the recording sees such calls.
# Usage: without_glsl.sh PROGRAM
set -eu
program=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# run NAME [VARIABLE=VALUE...]: traces the program into $out/NAME.*; NAME.calls
# gets the calls between the two glFinish that bracket the shader operations.
run() {
    name=$1
    shift
    env "$@" apitrace trace -o "$out/$name.trace" "$program" \
        >"$out/$name.stdout" 2>"$out/$name.stderr" ||
        fail "$name: the program failed: $(cat "$out/$name.stderr")"
    apitrace dump --color=never "$out/$name.trace" >"$out/$name.dump"
    [ "$(grep -c '^[0-9]* glFinish()' "$out/$name.dump")" = 2 ] ||
        fail "$name: markers not recorded"
    awk '/^[0-9]+ glFinish\(\)/ { inside = !inside; next } inside && /^[0-9]+ / { print $2 }' \
        "$out/$name.dump" >"$out/$name.calls"
}

echo "without_glsl: with GLSL hidden"
run hidden MESA_EXTENSION_OVERRIDE=-GL_ARB_shading_language_100
grep -qx 'glsl 0, handles 0 0 0, status 0, location -1' "$out/hidden.stderr" ||
    fail "hidden: wrong state: $(cat "$out/hidden.stderr")"
# Mesa announces the override with one line of its own.
sed '1{/^Warning: extension .GL_ARB_shading_language_100. cannot be disabled$/d;}' \
    "$out/hidden.stdout" >"$out/hidden.rest"
[ ! -s "$out/hidden.rest" ] || fail "hidden: printed [$(cat "$out/hidden.rest")]"
[ ! -s "$out/hidden.calls" ] || fail "hidden: GL calls made: $(cat "$out/hidden.calls")"

echo "without_glsl: with GLSL, for comparison"
run shown
grep -q '^glsl 1, handles [1-9]' "$out/shown.stderr" ||
    fail "shown: wrong state: $(cat "$out/shown.stderr")"
for call in glCreateShaderObjectARB glLinkProgramARB glGetUniformLocationARB \
    glUniform1fARB glUniform1iARB glUseProgramObjectARB glDeleteObjectARB; do
    grep -q "^$call(" "$out/shown.calls" || fail "shown: no $call recorded"
done
echo "without_glsl: passed"
