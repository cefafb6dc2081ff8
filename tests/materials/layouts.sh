#!/bin/sh
# Both libraries' layouts and the key form, found and loaded by --check with a
# line each on standard output; every bad material's message on standard
# error with exit 1, the others still loaded; malformed options exit 2 before
# any window opens.
set -eu
. tests/cli/cli.sh
. tests/materials/materials.sh
make_layouts
out=$RW_OUT/out
err=$RW_OUT/err

echo "layouts: --help says the words and the defaults"
env -u DISPLAY "$RW_BIN" --help >"$out"
for text in '--material MATERIAL' 'basecolor' 'displacement' 'nor nrm' 'default 0.05' '-depth/2' \
    '  s  '; do
    grep -q -F -e "$text" "$out" || rw_fail "--help does not say '$text'"
done

echo "layouts: usage errors, without a display"
too_many="--material a --material b --material c --material d --material e --material f --material g"
while IFS='|' read -r args message; do
    status=0
    env -u DISPLAY "$RW_BIN" $args >"$out" 2>"$err" || status=$?
    [ $status = 2 ] || rw_fail "'$args' exited $status"
    grep -q -F -e "$message" "$err" || rw_fail "'$args': no '$message' in $(cat "$err")"
    [ ! -s "$out" ] || rw_fail "'$args' printed on stdout"
done <<TABLE
--material Bricks,colour2=c.png|--material: 'Bricks,colour2=c.png' unknown key 'colour2'
--material height=h.png|names no folder and no colour map
--material Bricks,depth=deep|depth='deep' is not a number from 0 to 1
--material colour=a.png,normal=n.png,normal-dx=d.png|names a normal map twice
--material|--material
$too_many|--material: given 7 times; there is room for 6
--set 4 --material Bricks|--set: '4' is not a whole number from 1 to 3
TABLE

echo "layouts: a relative --material from a working folder that was removed"
gone=$RW_OUT/gone
mkdir "$gone"
status=0
(cd "$gone" && rmdir "$gone" && env -u DISPLAY "$RW_BIN" --check --material rel >"$out" 2>"$err") ||
    status=$?
[ $status = 2 ] || rw_fail "exited $status: $(cat "$err")"
grep -q -F "rainwright: --material: 'rel' names 'rel' from a working folder that cannot be read: No such file or directory" "$err" ||
    rw_fail "no clear line: $(cat "$err")"

# The scripted modes need no display server: they draw offscreen.
rw_headless
echo "layouts: both layouts and the key form"
status=0
(cd "$RW_OUT" && "$RW_BIN" --check --size 64x64 --data "$RW_ROOT" --material Bricks_1K \
    --material brick_wall,depth=0.08 \
    --material "colour=brick_wall/brick_wall_diff_1k.jpg,height=Bricks_1K/Bricks_1K_Displacement.png,normal-dx=Bricks_1K/Bricks_1K_NormalDX.png" \
    >"$out" 2>"$err") || status=$?
[ $status = 0 ] || rw_fail "--check exited $status: $(cat "$err")"
[ ! -s "$err" ] || rw_fail "stderr: $(cat "$err")"
while read -r line; do
    [ "$(lines_of "$line" "$out")" = 1 ] || rw_fail "no line '$line' in: $(cat "$out")"
done <<LINES
set 3 Bricks_1K: colour Bricks_1K/Bricks_1K_Color.png 96x64 8-bit, height Bricks_1K/Bricks_1K_Displacement.png 96x64 16-bit, normal Bricks_1K/Bricks_1K_NormalGL.png 96x64 8-bit; depth 0.05, bias -0.025; loaded in
set 4 brick_wall: height map 150x100 resampled to the colour map's 300x200
set 4 brick_wall: colour brick_wall/brick_wall_diff_1k.jpg 300x200 8-bit, height brick_wall/brick_wall_disp_1k.png 150x100 8-bit, normal brick_wall/brick_wall_nor_gl_1k.png 300x200 8-bit; depth 0.08, bias -0.04; loaded in
set 5 brick_wall_diff_1k: height map 96x64 resampled to the colour map's 300x200
set 5 brick_wall_diff_1k: normal map 96x64 resampled to the colour map's 300x200
normal Bricks_1K/Bricks_1K_NormalDX.png 96x64 8-bit DirectX, converted; depth 0.05
LINES
[ "$(wc -l <"$out")" = 6 ] || rw_fail "more lines than expected: $(cat "$out")"

echo "layouts: a derived normal map, the height in the colour map's alpha"
rm "$RW_OUT"/Bricks_1K/Bricks_1K_Normal*
status=0
"$RW_BIN" --check --size 64x64 --material "$RW_OUT/Bricks_1K" --material colour=images/2-heightmap.png \
    >"$out" 2>"$err" || status=$?
[ $status = 0 ] || rw_fail "exited $status: $(cat "$err")"
grep -q "^set 3 Bricks_1K: .*16-bit, normal derived; depth 0.05" "$out" || rw_fail "$(cat "$out")"
grep -q "^set 4 2-heightmap: colour images/2-heightmap.png 512x512 8-bit, height the colour map's alpha, 8-bit, normal derived" \
    "$out" || rw_fail "$(cat "$out")"

echo "layouts: bad materials are left out with their message, the others load"
bad=$RW_OUT/bad
mkdir -p "$bad/two" "$bad/both" "$bad/nocolour" "$bad/noheight" "$bad/broken"
convert -size 8x8 xc:red "$bad/two/a_color.png"
convert -size 8x8 xc:red "$bad/two/a_albedo.jpg"
convert -size 8x8 xc:red "$bad/both/a_color_height.png"
convert -size 8x8 xc:gray "$bad/nocolour/a_height.png"
convert -size 8x8 xc:red "$bad/noheight/a_color.jpg"
convert -size 8x8 xc:red "$bad/broken/a_color.png"
printf 'not a picture' >"$bad/broken/a_disp.png"
status=0
(cd "$bad" && "$RW_BIN" --check --size 64x64 --data "$RW_ROOT" --material two --material both --material nocolour \
    --material noheight --material "$RW_OUT/brick_wall" --material broken >"$out" 2>"$err") ||
    status=$?
[ $status = 1 ] || rw_fail "exited $status"
while read -r line; do
    [ "$(lines_of "$line" "$err")" = 1 ] || rw_fail "no line '$line' in: $(cat "$err")"
done <<LINES
two: error: two files claim the colour map: a_albedo.jpg and a_color.png; name the one to use with colour=; set 3 two is left out
both: error: the name a_color_height.png says both colour and height map: rename the file, or name the maps with colour=, height=, normal=; set 4 both is left out
nocolour: error: no colour map: no file's name says color, colour, albedo, diffuse, diff, basecolor, basecolour, col, cc or c; set 5 nocolour is left out
noheight: error: no height map: no file's name says height, displacement, disp, bump, hm or h, and the colour map has no alpha; set 6 noheight is left out
broken/a_disp.png: error: is neither a PNG nor a JPEG file; set 8 broken is left out
LINES
[ "$(wc -l <"$err")" = 5 ] || rw_fail "more on stderr: $(cat "$err")"
grep -q '^set 7 brick_wall: colour' "$out" || rw_fail "the good material did not load: $(cat "$out")"

echo "layouts: a FIFO where a map is named is refused at once"
mkfifo "$bad/fifo.png"
status=0
timeout 20 "$RW_BIN" --check --size 64x64 --material "colour=$bad/fifo.png" >"$out" 2>"$err" ||
    status=$?
[ $status = 1 ] || rw_fail "exited $status"
grep -q -x -F "$bad/fifo.png: error: is not a file; set 3 fifo is left out" "$err" ||
    rw_fail "no message for the FIFO: $(cat "$err")"

echo "layouts: a GL before 2.0 says which sizes it cannot show"
status=0
MESA_GL_VERSION_OVERRIDE=1.4 MESA_EXTENSION_OVERRIDE=-GL_ARB_texture_non_power_of_two \
    "$RW_BIN" --check --size 64x64 --material colour=images/1-heightmap.png \
    --material "$RW_OUT/brick_wall" >"$out" 2>"$err" || status=$?
[ $status = 1 ] || rw_fail "exited $status"
grep -q -x -F "$RW_OUT/brick_wall/brick_wall_diff_1k.jpg: error: is 300x200, which this GL cannot show: before OpenGL 2.0 (or ARB_texture_non_power_of_two) a texture's sides are powers of two; set 4 brick_wall is left out" \
    "$err" || rw_fail "no message for the size: $(cat "$err")"
grep -q '^set 3 1-heightmap: colour images/1-heightmap.png 512x512' "$out" ||
    rw_fail "the 512 by 512 material did not load: $(cat "$out")"

echo "layouts: --screenshot counts the failures"
status=0
"$RW_BIN" --size 64x64 --method 3 --material "$bad/nocolour" --material "$RW_OUT/brick_wall" \
    --set 4 --screenshot "$RW_OUT/shot.png" >"$out" 2>"$err" || status=$?
[ $status = 1 ] || rw_fail "--screenshot exited $status"
grep -q '^rainwright: 1 of the 5 images, 8 programs and 2 materials did not load or build$' \
    "$err" || rw_fail "no count: $(cat "$err")"
[ -s "$RW_OUT/shot.png" ] || rw_fail "no picture"
grep -q '^set 4 of 4: brick_wall$' "$out" || rw_fail "the set shown was not said: $(cat "$out")"
echo "layouts: passed"
