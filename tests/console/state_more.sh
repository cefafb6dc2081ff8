#!/bin/sh
# The state line of what the newer keys and commands show: a material (set 3,
# key s and `set`), a comparison with its divider moved; each line's
# screenshot is the window's picture (meter aside), and the commands of keys
# s and c do what the keys do.
set -eu
. tests/console/console.sh
rain="--ticks 40"
materials=$RW_OUT/materials
mkdir -p "$materials/Rock"
convert -seed 5 -size 64x64 plasma:brown-grey -depth 8 "$materials/Rock/Rock_Color.png"
convert -size 64x64 radial-gradient: -depth 16 -type grayscale "$materials/Rock/Rock_Height.png"

rw_xserver_start
console_start --size $size $rain --frozen --method 3 --material "$materials/Rock"
rw_wait_window

# The window's picture is the screenshot of the line, meter aside.
line_is_window() {
    shoot_state "$RW_OUT/line.png" "$1" $rain
    rw_until 30 window_shows "$RW_OUT/line.png" ||
        rw_fail "the window is not its line's screenshot: $1"
}

echo "state: set next, as key s, shows the material"
send "shader 3" "set next" "set next"
shown=$(reply "state" "rainwright ")
case $shown in *"--material $materials/Rock "*"--set 3 "*) ;; *) rw_fail "not on the material: $shown" ;; esac
grep -q "^set 3 of 3: Rock$" "$RW_OUT/stdout" || rw_fail "the set shown was not said: $(cat "$RW_OUT/stdout")"
line_is_window "$shown"

echo "state: set 1, then key s twice"
# Keys are read before the console's lines of the same frame: the set is
# shown before the keys come.
case $(reply "set 1" "set 1 of 3") in "set 1 of 3"*) ;; *) rw_fail "set 1 was not said" ;; esac
said() { [ "$(grep -c "^set $1 of 3" "$RW_OUT/stdout")" -ge "$2" ]; }
rw_key s
rw_until 30 said 2 2 || rw_fail "key s did not step to set 2"
rw_key s
rw_until 30 said 3 2 || rw_fail "key s did not step to the material again"

echo "state: a comparison, its divider moved"
send "compare 2,7" "divider 0.3"
shown=$(reply "state" "rainwright ")
case $shown in *"--compare 2,7 --divider 0.3 --set 3 "*) ;; *) rw_fail "not the comparison: $shown" ;; esac
line_is_window "$shown"

echo "state: compare off, as key c ends it"
send "compare off"
shown=$(reply "state" "rainwright ")
case $shown in *"--compare"*) rw_fail "still comparing: $shown" ;; *"--shader 7 "*) ;; *) rw_fail "not effect 7: $shown" ;; esac
send "divider 0.5"
rw_until 30 grep -q "divider: no comparison is on" "$RW_OUT/stderr" || rw_fail "divider without a comparison"
rw_stop
echo "state: passed"
