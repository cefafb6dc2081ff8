#!/bin/sh
# The program on a GL that lacks what it uses beyond OpenGL 1.1: Mesa told to
# offer an older version, GLSL hidden, or GLEW failing. It must say once on
# standard error what it draws without, stay up through every drawing method,
# every digit and a reload, and keep drawing the surface, the rain and the
# light marker. Usage: minimal_gl.sh CASE (the cases are listed below).
set -eu
. tests/e2e/harness.sh
case_name=$1
shots=$RW_OUT/shots
mkdir -p "$shots"

lacks() { echo "rainwright: GL $1 lacks $2"; }
normal_map() { lacks "$1" "glActiveTexture (OpenGL 1.3): drawing the surface without its normal map"; }
shaders() { lacks "$1" "glVertexAttrib3f (OpenGL 2.0): drawing the surface without shaders"; }
no_glsl() { lacks "$1" "GL_ARB_shading_language_100: drawing the surface without shaders"; }
no_sprites() { lacks "$1" "GL_ARB_point_sprite: drawing the rain's sprites as plain points"; }
one_size() {
    lacks "$1" "glPointParameterf (OpenGL 1.4): the rain's points keep one size at every distance"
}
flipped() {
    lacks "$1" "GL_POINT_SPRITE_COORD_ORIGIN (OpenGL 2.0): the rain's sprites are drawn flipped top to bottom"
}

# Each case: the GL it gets, then the expected standard error and output.
preload=""
mesa_line=""
glew_line=""
case $case_name in
gl-1.1)
    export MESA_GL_VERSION_OVERRIDE=1.1
    { normal_map 1.1; shaders 1.1; one_size 1.1; flipped 1.1; } >"$RW_OUT/expected"
    ;;
gl-1.3)
    export MESA_GL_VERSION_OVERRIDE=1.3
    { shaders 1.3; one_size 1.3; flipped 1.3; } >"$RW_OUT/expected"
    ;;
gl-1.4)
    export MESA_GL_VERSION_OVERRIDE=1.4
    { shaders 1.4; flipped 1.4; } >"$RW_OUT/expected"
    ;;
gl-2.0)
    export MESA_GL_VERSION_OVERRIDE=2.0
    : >"$RW_OUT/expected"
    ;;
no-glsl)
    # Mesa cannot really switch GLSL off; it drops the extensions it always
    # offers instead, point sprites among them, and says so on stdout.
    export MESA_GL_VERSION_OVERRIDE=2.0
    export MESA_EXTENSION_OVERRIDE=-GL_ARB_shading_language_100
    { no_glsl 2.0; no_sprites 2.0; } >"$RW_OUT/expected"
    mesa_line="Warning: extension 'GL_ARB_shading_language_100' cannot be disabled"
    ;;
glew-fails)
    export MESA_GL_VERSION_OVERRIDE=2.0
    preload=$RW_GLEW_FAILS
    without="2.0 without GLEW"
    {
        normal_map "$without"
        no_glsl "$without"
        no_sprites "$without"
        one_size "$without"
    } >"$RW_OUT/expected"
    glew_line="Error initalizing GLEW"
    ;;
full)
    : >"$RW_OUT/expected"
    ;;
*)
    rw_fail "unknown case $case_name"
    ;;
esac

# A small window: Mesa renders on the CPU. In it the surface spans 60..240
# across and down, the rain falls within 48 of the middle, and the light
# marker sits where (4, 0, 5) projects.
size=300
shot() { rw_shot "$shots/window.png" && convert "$shots/window.png" -crop 260x300+40+0 +repage "$1"; }
# The window's picture, the meter left out, differs from FILE.
differs_from() { shot "$shots/now.png" && [ "$(rw_diff "$1" "$shots/now.png")" != 0 ]; }
# The outline of the meter, so a frame has been drawn at the new size.
frame_shown() {
    rw_shot "$shots/window.png" && [ "$(identify -format %w "$shots/window.png")" = $size ] &&
        [ -n "$(rw_box "$shots/window.png" white 40x$size+0+0)" ]
}
# Two pictures half a second apart differ, and only where the rain falls.
raining() {
    shot "$shots/a.png"
    sleep 0.5
    shot "$shots/b.png"
    moved=$(rw_diff "$shots/a.png" "$shots/b.png")
    [ "$moved" -gt 50 ] && [ "$(rw_diff "$shots/a.png" "$shots/b.png" 120x120+50+90)" = "$moved" ]
}
# Two pictures a second apart agree (frames of sprites come many times a
# second): the frozen picture stands; it goes to FILE.
steady() {
    shot "$shots/last.png"
    sleep 1
    shot "$shots/now.png"
    [ "$(rw_diff "$shots/last.png" "$shots/now.png")" = 0 ] && cp "$shots/now.png" "$1"
}
# Waits for a picture unlike FILE, then for it to stand still, into FILE2.
next_picture() {
    rw_until 60 differs_from "$1" || rw_fail "the picture never changed after $3"
    rw_until 60 steady "$2" || rw_fail "the picture never stood still after $3"
    rw_alive "$3"
}

echo "minimal_gl: $case_name: starting the program"
rw_xserver_start
if [ -n "$preload" ]; then
    # By name and folder: LD_PRELOAD splits paths at spaces.
    LD_LIBRARY_PATH=$(dirname "$preload")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
    LD_PRELOAD=$(basename "$preload")
    export LD_PRELOAD LD_LIBRARY_PATH
fi
# Point sprites (or points): lit spheres would take seconds a frame. Given
# on the command line: a key pressed as the window first appears may reach
# it before it has the input focus, and the spheres would then be taken for
# the points.
rw_start . --method 3
unset LD_PRELOAD
rw_wait_window
if ! xdotool windowsize "$RW_WID" $size $size 2>/dev/null; then
    rw_alive "its window appeared"
    rw_fail "the window could not be resized"
fi
rw_until 60 frame_shown || rw_fail "no frame of $size by $size was drawn"
rw_until 30 raining || rw_fail "no rain falls"
rw_key a
rw_until 30 steady "$shots/points.png" || rw_fail "the frozen rain still moves"

echo "minimal_gl: $case_name: surface, rain and light marker"
rw_shot "$shots/window.png"
lit=$(convert "$shots/window.png" -crop 30x30+65+65 -format '%[fx:int(mean*255)]' info:)
rw_holds "$lit > 20" || rw_fail "no surface drawn (a corner of it averages $lit of 255)"
set -- $(rw_centre "$shots/window.png" yellow 40x40+227+130) none
[ "$1" != none ] || rw_fail "no light marker"
rw_holds "($1 - 246.6) ^ 2 < 4 && ($2 - 150) ^ 2 < 4" || rw_fail "the light marker is at $1, $2"

echo "minimal_gl: $case_name: every drawing method"
rw_key w
next_picture "$shots/points.png" "$shots/quads.png" "w"
rw_key q
next_picture "$shots/quads.png" "$shots/spheres.png" "q"
rw_key e
next_picture "$shots/spheres.png" "$shots/points-again.png" "e"
[ "$(rw_diff "$shots/points.png" "$shots/points-again.png")" = 0 ] ||
    rw_fail "e draws the frozen rain otherwise than before"

echo "minimal_gl: $case_name: every digit and a reload"
for key in 1 2 3 4 5 6 7 8 9 0 r; do
    rw_key "$key"
    rw_alive "$key"
done
# 0 chose the second texture set.
next_picture "$shots/points.png" "$shots/second-set.png" "0"

rw_stop
for line in "$mesa_line" "$glew_line"; do
    [ -z "$line" ] || echo "$line"
done >"$RW_OUT/expected-stdout"
cmp -s "$RW_OUT/expected-stdout" "$RW_OUT/stdout" ||
    rw_fail "standard output: expected [$(cat "$RW_OUT/expected-stdout")] got [$(cat "$RW_OUT/stdout")]"
cmp -s "$RW_OUT/expected" "$RW_OUT/stderr" ||
    rw_fail "standard error differs: expected [$(cat "$RW_OUT/expected")]"
echo "minimal_gl: $case_name passed"
