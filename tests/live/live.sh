# Shared by the live-editing tests: the end-to-end harness, a private copy of
# the shipped shaders and images for the program to watch, saves of
# flat-coloured programs, and waits for what the window and standard error show.
#
#   LIVE_OPTIONS              the window's options: 200 by 200, point sprites, frozen
#   live_copy                 a fresh copy of shaders/ and images/ in $DATA
#   flat_source R G B         a fragment source that paints everything (R, G, B), 0 to 1
#   reloads                   how many "reloaded" lines standard error holds
#   live_until_reloads N      wait until it holds N, fail on more
#   live_shows COLOUR         the window shows the square in COLOUR (ImageMagick's form)
#   live_until_shows COLOUR   wait for that
#   live_title                the window's title
#   live_until_drawn          wait for the first frame: the watch is on by then

. tests/e2e/harness.sh
DATA=$RW_OUT/data
# Small and quick: frames of point sprites come many times a second.
LIVE_WIDTH=200
LIVE_OPTIONS="--size ${LIVE_WIDTH}x$LIVE_WIDTH --method 3 --frozen"

live_copy() {
    rw_copy_data "$DATA"
}

flat_source() {
    printf '#version 120\n// flat\n\nvoid main() {\n    gl_FragColor = vec4(%s, %s, %s, 1.0);\n}\n' \
        "$1" "$2" "$3"
}

reloads() {
    grep -c '^reloaded ' "$RW_OUT/stderr" || true
}

reloads_reach() {
    rw_holds "$(reloads) >= $1"
}

live_until_reloads() {
    rw_until 20 reloads_reach "$1" || rw_fail "expected $1 reloaded lines, got $(reloads)"
    [ "$(reloads)" -eq "$1" ] || rw_fail "expected $1 reloaded lines, got $(reloads)"
}

# The test square fills about 60 % of the window's width head on; rain and
# the meter cover parts of it.
live_shows() {
    rw_shot "$RW_OUT/shot.png" || return 1
    set -- $(rw_box "$RW_OUT/shot.png" "$1") none
    [ "$1" != none ] && rw_holds "($3 - $1 + 1) > 0.5 * $LIVE_WIDTH"
}

live_until_shows() {
    rw_until 20 live_shows "$1" || rw_fail "the window never showed $1"
}

live_title() {
    xdotool getwindowname "$RW_WID"
}

# The window is shown before the program has loaded its files and started
# watching; frames, with the meter's white outline, come only after that.
live_drawn() {
    rw_shot "$RW_OUT/shot.png" && [ -n "$(rw_box "$RW_OUT/shot.png" white)" ]
}

live_until_drawn() {
    rw_until 60 live_drawn || rw_fail "no frame was drawn"
}
