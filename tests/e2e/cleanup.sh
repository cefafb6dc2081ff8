#!/bin/sh
# Nothing outlives a test script. Each runs in a session of its own with a
# temporary directory of its own; however it ends (it passes, it fails, or a
# signal kills it while its program runs under --watch, which never ends by
# itself), it must end as it should, leave no process of its session running
# and leave the directory empty.
set -eu
. tests/e2e/harness.sh
tmp=$RW_OUT/tmp

# The processes of session $1 still running, one a line. A killed process's
# children may wait a moment to be reaped: zombies run nothing.
left() { ps -s "$1" -o pid=,stat=,args= | awk '$2 !~ /^Z/' || true; }
# The script's program and X server both run.
running() { pgrep -x -s "$1" rainwright >/dev/null && pgrep -x -s "$1" Xvfb >/dev/null; }
# Fails, ending what the script left first.
case_fails() {
    pkill -KILL -s "$pid" || true
    rw_fail "$@"
}

# how it ends | its exit status | the script, run as a command
while IFS='|' read -r ending expected command; do
    echo "cleanup: $command: $ending"
    rm -rf "$tmp"
    mkdir "$tmp"
    # Not a process group leader, setsid makes the session in this process: its
    # id is the script's. A job started with & ignores SIGINT, which a shell
    # then cannot trap; started from a terminal, the script has it as usual.
    # shellcheck disable=SC2086
    TMPDIR=$tmp setsid env --default-signal=INT $command >"$RW_OUT/log" 2>&1 &
    pid=$!
    case $ending in
    TERM | HUP)
        rw_until 60 running $pid || case_fails "the program never ran: $(cat "$RW_OUT/log")"
        kill -"$ending" $pid
        ;;
    INT)
        # As Ctrl-C sends it: to the whole process group.
        rw_until 60 running $pid || case_fails "the program never ran: $(cat "$RW_OUT/log")"
        kill -INT -$pid
        ;;
    esac
    status=0
    wait $pid || status=$?
    [ $status = "$expected" ] || case_fails "ended with $status, not $expected: $(cat "$RW_OUT/log")"
    [ -z "$(left $pid)" ] || case_fails "left running: $(left $pid)"
    [ -z "$(ls -A "$tmp")" ] || case_fails "left in the temporary directory: $(ls -A "$tmp")"
done <<CASES
passes|0|sh tests/e2e/shell_start.sh
fails|1|env RW_BIN=/bin/false sh tests/e2e/shell_start.sh
TERM|143|sh tests/live/watch_saves.sh
HUP|129|sh tests/live/watch_saves.sh
INT|130|sh tests/live/watch_saves.sh
CASES
echo "cleanup: passed"
