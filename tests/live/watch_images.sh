#!/bin/sh
# A saved image under --watch is decoded again into the texture it has: the
# square shows it at once. A damaged image prints the loader's message and a
# located error, and the texture stays as it was.
set -eu
. tests/live/live.sh
# Program 1 paints the colour of texture set 1's height map.
map=$DATA/images/1-heightmap.png
img=$RW_OUT/img.png

# An image of SIZE in COLOUR, in PNG24 (RGB) or PNG32 (RGBA), copied over FILE.
save_image() {
    convert -size "$1" "xc:$2" "$3:$img"
    cp "$img" "$4"
}

echo "images: starting the program with --watch"
live_copy
rw_open "$DATA" $LIVE_OPTIONS --watch
live_until_drawn

n=0
# size, colour, PNG kind
while read -r size colour kind; do
    echo "images: $kind of $size in $colour"
    save_image "$size" "$colour" "$kind" "$map"
    n=$((n + 1))
    live_until_reloads $n
    live_until_shows "$colour"
done <<TABLE
16x16 rgb(0,255,0) PNG32
3x5 rgb(0,0,255) PNG24
64x8 rgb(255,0,255) PNG24
TABLE

echo "images: another set's image leaves the picture alone"
save_image 4x4 'rgb(0,255,255)' PNG32 "$DATA/images/2-heightmap.png"
n=$((n + 1))
live_until_reloads $n
live_shows 'rgb(255,0,255)' || rw_fail "set 2's image changed set 1's picture"
rw_key 0
live_until_shows 'rgb(0,255,255)'
rw_key 9
live_until_shows 'rgb(255,0,255)'

# what is saved, and the loader's message for it
while read -r damage message; do
    echo "images: $damage"
    case $damage in
    truncated) head -c 120 "$RW_ROOT/images/1-heightmap.png" >"$map" ;;
    text) printf 'not an image\n' >"$map" ;;
    grey) convert -size 4x4 xc:gray50 -type Grayscale PNG8:"$map" ;;
    esac
    n=$((n + 1))
    live_until_reloads $n
    rw_until 10 grep -q -F "$message" "$RW_OUT/stdout" || rw_fail "no '$message' on stdout"
    : >"$RW_OUT/stdout"
    live_shows 'rgb(255,0,255)' || rw_fail "the damaged image changed the texture"
done <<TABLE
truncated setjmp failed for file
text File is not a valid png file
grey File has an unsupported color type
TABLE
[ "$(grep -c -x -F 'images/1-heightmap.png: error: not loaded; the texture is kept' \
    "$RW_OUT/stderr")" -eq 3 ] || rw_fail "not three located errors: $(cat "$RW_OUT/stderr")"

echo "images: the rain's image"
save_image 8x8 'rgb(0,255,0)' PNG32 "$DATA/images/rain.png"
n=$((n + 1))
live_until_reloads $n

echo "images: a good image again"
save_image 8x8 'rgb(255,255,255)' PNG24 "$map"
n=$((n + 1))
live_until_reloads $n
live_until_shows 'rgb(255,255,255)'

rw_stop
got=$(grep -v -e '^reloaded ' -e '^images/1-heightmap.png: error: not loaded; the texture is kept$' \
    -e '^libpng ' "$RW_OUT/stderr" || true)
[ -z "$got" ] || rw_fail "unexpected on standard error: $got"

echo "images: an image missing at start-up, then saved"
rm "$DATA/images/2-heightmap.png"
rw_open "$DATA" $LIVE_OPTIONS --watch --set 2
live_until_drawn
[ "$(cat "$RW_OUT/stderr")" = "images/2-heightmap.png: error: not loaded" ] ||
    rw_fail "at start-up: $(cat "$RW_OUT/stderr")"
[ "$(cat "$RW_OUT/stdout")" = "File could not be opened." ] || rw_fail "stdout: $(cat "$RW_OUT/stdout")"
save_image 8x8 'rgb(0,255,255)' PNG24 "$DATA/images/2-heightmap.png"
live_until_reloads 1
live_until_shows 'rgb(0,255,255)'
echo "images: passed"
