#!/bin/sh
# Hidden, the panel makes no GL call: the window traced with apitrace through
# frames, pointer moves, a drag, a click and keys holds none of the calls
# that draw the panel (the client's attributes pushed, a scissor, the
# colour array), and the same run with g pressed holds them.
set -eu
. tests/e2e/harness.sh
trace=$RW_OUT/window.trace
RW_WRAP='apitrace trace -o "$trace"'

# Calls of the panel's drawing in the trace, apitrace's own fakes aside.
panel_calls() {
    apitrace dump --color=never "$trace" |
        grep -v '// fake' | grep -c -E 'glPushClientAttrib|glScissor|GL_COLOR_ARRAY' || true
}

# One traced run with the keys $@ pressed among the input.
traced_run() {
    rm -f "$trace"
    rw_open . --method 3
    rw_drawn
    xdotool mousemove 650 300 mousemove 700 400 click 1
    rw_key "$@"
    xdotool mousemove 300 300 mousedown 1 mousemove 320 310 mouseup 1
    xdotool mousemove 660 200 click 1 mousemove 600 700
    rw_key 4 a
    rw_drawn
    # Closing the window's connection ends the program through exit, where
    # apitrace writes out the whole trace.
    xdotool windowkill "$RW_WID"
    rw_stop
}

echo "plain trace: the window, the panel never shown"
traced_run x
[ "$(panel_calls)" = 0 ] || rw_fail "the hidden panel made $(panel_calls) of its calls"
echo "plain trace: the same with g"
traced_run g
[ "$(panel_calls)" -gt 0 ] || rw_fail "the trace shows no panel after g"
echo "plain trace: passed"
