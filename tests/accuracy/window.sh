#!/bin/sh
# The reference in the window, by real keys: t puts the selected effect's
# reference right of a divider in the middle, the effect left of it; a digit
# changes both sides, and effect 8's reference is the shadowed one; t again
# ends the comparison. After each step the window must show exactly the
# program's own screenshot of the same (--compare N,reference), the meter
# aside.
set -eu
. tests/cli/cli.sh
pics=$RW_OUT/pictures
mkdir -p "$pics"
# No rain: no ticks, and frozen before the first; turned, so that the
# relief shows.
base="--method 3 --frozen --rotate -60,1,0,0 --set 2"

rw_xserver_start
echo "window: screenshots"
for shot in "7|--shader 7" "8|--shader 8" "7-reference|--compare 7,reference" \
    "8-reference|--compare 8,reference"; do
    # shellcheck disable=SC2086
    shoot_ok "$pics/${shot%%|*}.png" $base ${shot#*|}
done
[ "$(scene_diff "$pics/7.png" "$pics/7-reference.png")" != 0 ] ||
    rw_fail "the reference cannot be told from effect 7 here"

echo "window: the program, effect 7"
# shellcheck disable=SC2086
rw_start . --size $size $base --shader 7
rw_wait_window
rw_until 30 window_shows "$pics/7.png" || rw_fail "the window does not show effect 7"
rw_key t
rw_until 30 window_shows "$pics/7-reference.png" || rw_fail "t did not put effect 7's reference beside it"
echo "window: t shows effect 7 beside its reference"
rw_key 8
rw_until 60 window_shows "$pics/8-reference.png" || rw_fail "8 did not change both sides to effect 8's"
echo "window: 8 shows effect 8 beside its shadowed reference"
rw_key t
rw_until 30 window_shows "$pics/8.png" || rw_fail "t again did not end the comparison"
echo "window: t again ends it"
rw_stop

echo "window: the state line of a comparison with the reference starts it again"
# shellcheck disable=SC2086
rw_open . --size $size $base --shader 7
rw_key t p
rw_until 30 grep -q -- '--compare 7,reference' "$RW_OUT/stdout" ||
    rw_fail "the state line does not say --compare 7,reference: $(cat "$RW_OUT/stdout")"
line=$(grep -- '--compare 7,reference' "$RW_OUT/stdout")
rw_stop
eval "set -- ${line#rainwright }"
"$RW_BIN" "$@" --screenshot "$pics/state.png" || rw_fail "the state line's screenshot ended with $?"
[ "$(scene_diff "$pics/state.png" "$pics/7-reference.png")" = 0 ] ||
    rw_fail "the state line's screenshot is not the window's comparison"
echo "window: passed"
