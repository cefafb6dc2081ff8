# Shared by the materials' end-to-end tests: materials made with ImageMagick
# in both libraries' layouts, under $RW_OUT. Source after tests/cli/cli.sh.
#
#   make_layouts        $RW_OUT/Bricks_1K (PNG, 16-bit displacement, both
#                       normal maps, other maps) and $RW_OUT/brick_wall (JPEG
#                       colour, 8-bit displacement of half the size, OpenGL's
#                       normal map, other maps)
#   lines_of TEXT FILE  how many lines of FILE hold TEXT

make_layouts() {
    b=$RW_OUT/Bricks_1K
    mkdir -p "$b"
    convert -seed 1 -size 96x64 plasma:red-yellow -depth 8 "$b/Bricks_1K_Color.png"
    convert -size 96x64 gradient: -depth 16 -type grayscale "$b/Bricks_1K_Displacement.png"
    convert -seed 2 -size 96x64 plasma: -blur 0x2 -depth 8 "$b/Bricks_1K_NormalGL.png"
    convert "$b/Bricks_1K_NormalGL.png" -channel G -negate +channel "$b/Bricks_1K_NormalDX.png"
    convert -size 96x64 xc:gray50 "$b/Bricks_1K_Roughness.png"
    convert -size 96x64 xc:white "$b/Bricks_1K_AmbientOcclusion.png"
    convert -size 32x32 xc:red "$b/Bricks_1K.png"
    w=$RW_OUT/brick_wall
    mkdir -p "$w"
    convert -seed 3 -size 300x200 plasma: "$w/brick_wall_diff_1k.jpg"
    convert -size 150x100 gradient: -depth 8 -type grayscale "$w/brick_wall_disp_1k.png"
    convert -size 300x200 xc:"rgb(128,128,255)" PNG24:"$w/brick_wall_nor_gl_1k.png"
    convert -size 300x200 xc:gray "$w/brick_wall_rough_1k.jpg"
    convert -size 300x200 xc:gray "$w/brick_wall_arm_1k.jpg"
}

lines_of() {
    grep -c -F -e "$1" "$2" || true
}
