#!/bin/sh
# What materials look like, from the real program's screenshots: a DirectX
# normal map draws exactly as its OpenGL twin, a derived normal map as the
# shipped one it was derived like, and 16-bit heights light smoothly where
# 8-bit ones show terraces.
set -eu
. tests/cli/cli.sh
# The scripted modes need no display server: they draw offscreen.
rw_headless
m=$RW_OUT/m
mkdir -p "$m"
# The middle of the square, clear of the meter and the light's marker.
middle=80x80+70+60

# shot NAME SHADER MATERIAL: the first frame with the material's set shown.
shot() {
    shoot "$RW_OUT/$1.png" --method 3 --shader "$2" --material "$3" --set 3
    [ $status = 0 ] || rw_fail "$1: exited $status: $(cat "$RW_OUT/shot.err")"
}

# How much neighbouring rows of the middle differ, in levels: terraces in the
# light are rows much unlike the next.
row_steps() {
    convert "$1" -crop $middle +repage -colorspace gray \( +clone -roll +0+1 \) \
        -compose difference -composite -crop +0+1 +repage -format '%[fx:mean*255]' info:
}

echo "pictures: a DirectX normal map draws as its OpenGL twin"
convert -seed 5 -size 512x512 plasma: -blur 0x3 -depth 8 -type truecolor "$m/gl.png"
convert "$m/gl.png" -channel G -negate +channel "$m/dx.png"
for shader in 3 7; do
    shot gl$shader $shader "colour=images/2-heightmap.png,normal=$m/gl.png"
    shot dx$shader $shader "colour=images/2-heightmap.png,normal-dx=$m/dx.png"
    # The same pixels; the pictures' texts name their own maps.
    [ "$(rw_diff "$RW_OUT/gl$shader.png" "$RW_OUT/dx$shader.png")" = 0 ] ||
        rw_fail "shader $shader: not the same picture"
    shot raw$shader $shader "colour=images/2-heightmap.png,normal=$m/dx.png"
    [ "$(scene_diff "$RW_OUT/gl$shader.png" "$RW_OUT/raw$shader.png")" -gt 500 ] ||
        rw_fail "shader $shader: the unconverted map draws the same; the test shows nothing"
done

echo "pictures: a derived normal map draws as the shipped one"
for shader in 3 8; do
    shot derived$shader $shader "colour=images/1-heightmap.png,depth=0.04,bias=-0.02"
    shot shipped$shader $shader "colour=images/1-heightmap.png,normal=images/1-normalmap.png,depth=0.04,bias=-0.02"
    differ=$(scene_diff "$RW_OUT/derived$shader.png" "$RW_OUT/shipped$shader.png" 4%)
    [ "$differ" -lt 200 ] || rw_fail "shader $shader: $differ pixels differ by more than 4 %"
done

echo "pictures: 16-bit relief is smooth where 8-bit shows terraces"
for bits in 8 16; do
    convert -size 128x128 "gradient:gray(40%)-gray(45%)" -depth $bits -type grayscale "$m/ramp$bits.png"
    convert -size 128x128 xc:gray60 "$m/grey.png"
    shot ramp$bits 3 "colour=$m/grey.png,height=$m/ramp$bits.png,depth=1"
done
steps8=$(row_steps "$RW_OUT/ramp8.png")
steps16=$(row_steps "$RW_OUT/ramp16.png")
echo "pictures: rows differ by $steps8 levels (8-bit), $steps16 (16-bit)"
rw_holds "$steps16 < 0.5 && $steps8 > 4 * $steps16 + 1" ||
    rw_fail "8-bit: $steps8, 16-bit: $steps16 levels between rows"
echo "pictures: passed"
