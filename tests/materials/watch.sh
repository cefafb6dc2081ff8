#!/bin/sh
# A material under --watch: a saved colour map shows at once, a saved height
# map derives its normal map again, a damaged save keeps what was shown with
# its message, and a material whose file was missing at start-up loads once
# the file is saved.
set -eu
. tests/live/live.sh
m=$RW_OUT/m
mkdir -p "$m"
img=$RW_OUT/img.png
# An image made aside, then copied over FILE: a save as editors make it.
save() {
    file=$1
    shift
    convert "$@" "$img"
    cp "$img" "$file"
}
convert -size 64x64 xc:'rgb(0,0,255)' "$m/stone_color.png"
convert -size 64x64 xc:gray50 "$m/stone_disp.png"

live_copy
rw_xserver_start
rw_start "$DATA" $LIVE_OPTIONS --watch --shader 1 --material "$m" \
    --material "colour=$m/late_color.png,height=$m/stone_disp.png" --set 3
rw_wait_window
live_until_drawn
live_until_shows 'rgb(0,0,255)'
grep -q -F "$m/late_color.png: error: cannot be opened: No such file or directory; set 4 late_color is left out" \
    "$RW_OUT/stderr" || rw_fail "no message for the missing colour map"

echo "watch: a saved colour map"
save "$m/stone_color.png" -size 64x64 xc:'rgb(255,0,255)'
live_until_reloads 1
live_until_shows 'rgb(255,0,255)'
grep -q -x -F "reloaded $m/stone_color.png" "$RW_OUT/stderr" || rw_fail "no reloaded line"

echo "watch: a saved height map derives the normal map again"
rw_key 3
rw_drawn
rw_shot "$RW_OUT/flat.png"
save "$m/stone_disp.png" -size 64x64 gradient: -function sinusoid 4,0 -depth 16
live_until_reloads 2
rw_drawn
rw_shot "$RW_OUT/bumpy.png"
[ "$(rw_diff "$RW_OUT/flat.png" "$RW_OUT/bumpy.png" 80x80+70+60 8%)" -gt 1000 ] ||
    rw_fail "the lit square did not change with its heights"
[ "$(grep -c '^set 3 m: colour .* normal derived' "$RW_OUT/stdout")" = 3 ] ||
    rw_fail "not loaded three times: $(cat "$RW_OUT/stdout")"

echo "watch: a damaged save keeps what was shown"
printf 'not a picture' >"$m/stone_color.png"
live_until_reloads 3
rw_until 10 grep -q -F "$m/stone_color.png: error: is neither a PNG nor a JPEG file; set 3 m keeps what it showed" \
    "$RW_OUT/stderr" || rw_fail "no message for the damaged save"
rw_key 1
rw_drawn
live_shows 'rgb(255,0,255)' || rw_fail "the damaged save changed the picture"

echo "watch: a material missing at start-up loads once its file is saved"
save "$m/late_color.png" -size 64x64 xc:'rgb(0,255,0)'
live_until_reloads 4
rw_until 10 grep -q '^set 4 late_color: colour ' "$RW_OUT/stdout" || rw_fail "it did not load"
rw_key s
rw_drawn
live_until_shows 'rgb(0,255,0)'
rw_alive
echo "watch: passed"
