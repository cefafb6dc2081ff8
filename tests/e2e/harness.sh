# Shared by the script tests, scripts/run, scripts/gallery and bench/: a
# temporary folder, a private virtual X server, the real program started in a
# working directory, its window found, driven, captured and stopped. Source it
# from POSIX sh in the repository root; its functions are prefixed rw_.
#
# Sourcing it makes the folder $RW_OUT and sets the traps: however the script
# ends (exit, a failed command, SIGINT, SIGTERM, SIGHUP), the program and the
# server are stopped and $RW_OUT is removed, with what the script put in it.
# RW_KEEP=1 keeps the folder and says where it is. Scripts set no traps.
#
#   rw_xserver_start          start Xvfb on a free display, export DISPLAY
#   rw_headless               no display from here on: the scripted modes draw offscreen
#   rw_start DIR [ARGS...]    run the program in DIR, the swap logger preloaded;
#                             output to $RW_OUT/stdout, stderr
#   rw_wait_window            wait for the "Tessaline" window, move it to (0, 0)
#   rw_open DIR [ARGS...]     the three: a server unless one runs, the program, its window
#   rw_alive [AFTER]          fail unless the program still runs
#   rw_key NAME...            press keys with real key events (xdotool key names)
#   rw_shot FILE              save a screenshot of the window
#   rw_stop                   end the program (TERM, KILL after 5 s) and the X server
#   rw_quiet                  fail if the program printed anything
#   rw_fail MESSAGE           stop all, print the message and the program's output, exit 1
#   rw_copy_data DIR          a fresh copy of the shipped shaders/ and images/ in DIR
#   rw_diff A B [AREA [FUZZ]] how many pixels differ between pictures A and B (within
#                             AREA, WxH+X+Y; by more than FUZZ, as 3%); 0 if none
#   rw_box FILE COLOUR [AREA] bounding box "x0 y0 x1 y1" of the pixels of exactly
#                             COLOUR, not black (within AREA); empty if none
#   rw_centre FILE COLOUR [AREA]  centre "x y" of that box (pixel i spans i to i + 1)
#   rw_holds EXPRESSION       succeed if the awk expression is true (arithmetic tests)
#   rw_until SECONDS CMD...   run CMD every 0.2 s until it succeeds; fails after SECONDS
#   rw_preload                export what preloads the swap logger into the commands
#                             that follow (in a subshell): it counts into $RW_OUT/swaps
#   rw_swaps                  the buffer swaps counted so far, 0 before the first
#   rw_swaps_reach N          succeed if N swaps or more are counted
#   rw_drawn [SECONDS]        wait until the window shows a frame begun after all
#                             input sent so far; fails after SECONDS (default 60)
#
# RW_ROOT is the repository root (default: the working directory); RW_BIN
# names the program (default $RW_ROOT/build/rainwright); RW_WRAP, if set, is put
# in front of it, read as shell words when the program starts, so quote paths in
# it: RW_WRAP='apitrace trace -o "$trace"'. RW_SWAPLOG names the swap logger
# (tests/support/swaplog.c; default where the build puts it).

# Sourced once a script: cli.sh and live.sh both source it, and a second
# source would make a second folder and lose the first's clean-up.
[ -z "${rw_harness_sourced:-}" ] || return 0
rw_harness_sourced=1

: "${RW_ROOT:=$(pwd)}"
: "${RW_BIN:=$RW_ROOT/build/rainwright}"
: "${RW_SWAPLOG:=$RW_ROOT/build/tests/librainwright_swaplog.so}"
# The program runs in other folders, so its path must not be relative.
case $RW_BIN in /*) ;; *) RW_BIN=$RW_ROOT/$RW_BIN ;; esac
case $RW_SWAPLOG in /*) ;; *) RW_SWAPLOG=$RW_ROOT/$RW_SWAPLOG ;; esac
: "${RW_WRAP:=}"
RW_OUT=$(mktemp -d)
RW_PID=""
RW_XPID=""
RW_WID=""

rw_clean_up() {
    rw_stop
    if [ "${RW_KEEP:-}" = 1 ]; then
        echo "kept $RW_OUT" >&2
    else
        rm -rf "$RW_OUT"
    fi
}
trap rw_clean_up EXIT
# dash runs no EXIT trap when a signal ends it. Each signal cleans up, then
# ends the script by the same signal, so that its caller sees how it ended.
for rw_signal in INT TERM HUP; do
    trap "rw_clean_up; trap - EXIT $rw_signal; kill -$rw_signal \$\$" $rw_signal
done

rw_fail() {
    echo "FAIL: $*" >&2
    rw_stop
    # What the program said may tell why.
    for rw_stream in stdout stderr; do
        if [ -s "$RW_OUT/$rw_stream" ]; then
            echo "the program's $rw_stream ended with:" >&2
            tail -n 20 "$RW_OUT/$rw_stream" >&2
        fi
    done
    exit 1
}

rw_xserver_start() {
    rm -f "$RW_OUT/display"
    # -displayfd picks a free display atomically, so tests can run in parallel;
    # -noreset keeps the server from resetting, and refusing connections for a
    # moment, whenever its last client leaves.
    Xvfb -displayfd 5 -noreset -screen 0 1280x1024x24 -nolisten tcp 5>"$RW_OUT/display" \
        2>"$RW_OUT/xvfb.log" &
    RW_XPID=$!
    i=0
    while [ ! -s "$RW_OUT/display" ]; do
        i=$((i + 1))
        [ $i -le 100 ] || rw_fail "Xvfb did not start"
        sleep 0.1
    done
    DISPLAY=:$(cat "$RW_OUT/display")
    export DISPLAY
    until xdotool getdisplaygeometry >/dev/null 2>&1; do
        i=$((i + 1))
        [ $i -le 100 ] || rw_fail "Xvfb does not take connections"
        sleep 0.1
    done
}

rw_headless() {
    unset DISPLAY
}

rw_need_swaplog() {
    [ -f "$RW_SWAPLOG" ] || rw_fail "no swap logger at $RW_SWAPLOG; build the tests first"
}

rw_preload() {
    rw_need_swaplog
    # By name and folder: LD_PRELOAD splits paths at spaces.
    LD_PRELOAD=${LD_PRELOAD:+$LD_PRELOAD:}$(basename "$RW_SWAPLOG")
    LD_LIBRARY_PATH=$(dirname "$RW_SWAPLOG")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
    RW_SWAPLOG_COUNT=$RW_OUT/swaps
    export LD_PRELOAD LD_LIBRARY_PATH RW_SWAPLOG_COUNT
}

rw_start() {
    dir=$1
    shift
    rw_need_swaplog
    rm -f "$RW_OUT/swaps"
    # Line-buffered, so that output survives the signal that stops the program.
    (
        cd "$dir" || exit 1
        rw_preload
        eval "exec $RW_WRAP stdbuf -oL -eL \"\$RW_BIN\" \"\$@\"" >"$RW_OUT/stdout" 2>"$RW_OUT/stderr"
    ) &
    RW_PID=$!
}

rw_swaps() {
    cut -d' ' -f1 "$RW_OUT/swaps" 2>/dev/null || echo 0
}

rw_swaps_reach() {
    [ "$(rw_swaps)" -ge "$1" ]
}

rw_drawn() {
    # The frame under way may have begun before the program read the input;
    # the one after it began later. Input that xdotool sent has reached the
    # program's connection by the time xdotool ends.
    rw_until "${1:-60}" rw_swaps_reach $(($(rw_swaps) + 2)) ||
        rw_fail "no new frame within ${1:-60} s"
}

rw_wait_window() {
    i=0
    RW_WID=""
    while [ -z "$RW_WID" ]; do
        i=$((i + 1))
        [ $i -le 300 ] || rw_fail "the window never appeared"
        kill -0 "$RW_PID" 2>/dev/null || rw_fail "the program ended before its window appeared"
        RW_WID=$(xdotool search --onlyvisible --name '^Tessaline$' 2>/dev/null | head -n 1) || true
        [ -n "$RW_WID" ] || sleep 0.1
    done
    # Without a window manager the window sits at (-1, -1).
    xdotool windowmove "$RW_WID" 0 0
    xdotool windowfocus "$RW_WID" 2>/dev/null || true
    sleep 0.3
}

rw_open() {
    [ -n "$RW_XPID" ] || rw_xserver_start
    rw_start "$@"
    rw_wait_window
}

rw_alive() {
    kill -0 "$RW_PID" 2>/dev/null || rw_fail "the program died${1:+ after $1}"
}

rw_key() {
    for k in "$@"; do
        xdotool key "$k"
    done
}

rw_shot() {
    import -window "$RW_WID" "$1"
}

rw_stop() {
    if [ -n "$RW_PID" ]; then
        # The program, and under RW_WRAP the wrapper's child too.
        rw_pids="$RW_PID $(pgrep -P "$RW_PID" 2>/dev/null || true)"
        kill -TERM $rw_pids 2>/dev/null || true
        # A program that hangs in its signal handler (apitrace's flush of the
        # trace can) is killed after five seconds.
        i=0
        while [ $i -lt 50 ] && ps -o stat= -p "$(echo $rw_pids | tr ' ' ,)" | grep -qv Z; do
            i=$((i + 1))
            sleep 0.1
        done
        kill -KILL $rw_pids 2>/dev/null || true
        wait "$RW_PID" 2>/dev/null || true
        RW_PID=""
    fi
    if [ -n "$RW_XPID" ]; then
        kill -TERM "$RW_XPID" 2>/dev/null || true
        wait "$RW_XPID" 2>/dev/null || true
        RW_XPID=""
    fi
}

rw_quiet() {
    [ ! -s "$RW_OUT/stdout" ] || rw_fail "printed on stdout: $(cat "$RW_OUT/stdout")"
    [ ! -s "$RW_OUT/stderr" ] || rw_fail "printed on stderr: $(cat "$RW_OUT/stderr")"
}

rw_copy_data() {
    rm -rf "$1"
    mkdir -p "$1"
    cp -R "$RW_ROOT/shaders" "$RW_ROOT/images" "$1"
}

rw_diff() {
    rw_d=$(compare -metric AE ${4:+-fuzz "$4"} ${3:+-extract "$3"} "$1" "$2" null: 2>&1 || true)
    echo "${rw_d%% *}"
}

rw_box() {
    # Paint the colour white and all else black; trim gives the white box,
    # relative to the area, whose offset %X %Y adds back.
    convert "$1" ${3:+-crop "$3"} -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:int(mean*w*h+0.5)] %@ %X %Y' info: 2>/dev/null |
        awk '$1 > 0 { split($2, g, /[x+]/); x = g[3] + $3; y = g[4] + $4
                      print x, y, x + g[1] - 1, y + g[2] - 1 }'
}

rw_centre() {
    rw_box "$@" | awk '{ print ($1 + $3 + 1) / 2, ($2 + $4 + 1) / 2 }'
}

rw_holds() {
    awk "BEGIN { exit !($1) }"
}

rw_until() {
    rw_end=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt "$rw_end" ] || return 1
        sleep 0.2
    done
}
