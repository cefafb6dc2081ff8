#!/bin/sh
# Standard input that is not a command: a line never finished, a line far
# too long, binary garbage, an endless line, the end of input. Frames go on
# throughout, each bad line is one error line, the memory stays put, and the
# commands after them still work; nothing listens on the network.
#   RW_CHECK_MEMORY  0 to leave the memory unmeasured (the sanitizers keep
#                    what is freed); default 1
set -eu
. tests/console/console.sh
rw_xserver_start
console_start --size $size --method 3

pid=$RW_PID
rw_wait_window
rw_drawn

frames_pass() { rw_drawn 30; }
kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }

echo "input: a line not finished holds up nothing"
printf 'shad' >&3
frames_pass
frames_pass
printf 'er 4\n' >&3
case $(state_line) in *"--shader 4 "*) ;; *) rw_fail "the finished line was not run" ;; esac

echo "input: a line far too long is one error"
errors=$(stderr_lines)
head -c 1048576 /dev/zero | tr '\0' x >&3
send "" "shader 5"
case $(state_line) in *"--shader 5 "*) ;; *) rw_fail "the line after the long one was not run" ;; esac
[ "$(stderr_lines)" = $((errors + 1)) ] || rw_fail "the long line said: $(tail -n +$((errors + 1)) "$RW_OUT/stderr")"
tail -n 1 "$RW_OUT/stderr" | grep -qx "console: line [0-9]*: a line longer than 4096 characters is ignored" ||
    rw_fail "the long line said: $(tail -n 1 "$RW_OUT/stderr")"

echo "input: binary garbage"
errors=$(stderr_lines)
head -c 65536 /dev/urandom >"$RW_OUT/garbage"
cat "$RW_OUT/garbage" >&3
send "" "shader 6"
case $(state_line) in *"--shader 6 "*) ;; *) rw_fail "the line after the garbage was not run" ;; esac
# One error for each line of garbage at most, each a line of its own form.
lines=$(($(tr -cd '\n' <"$RW_OUT/garbage" | wc -c) + 1))
said=$(($(stderr_lines) - errors))
rw_holds "$said >= 1 && $said <= $lines" || rw_fail "$lines lines of garbage gave $said errors"
tail -n "$said" "$RW_OUT/stderr" | grep -v "^console: line [0-9]*: [ -~]*$" >"$RW_OUT/odd" || true
[ ! -s "$RW_OUT/odd" ] || rw_fail "an error line is not of the console's form: $(head -c 300 "$RW_OUT/odd")"
rw_holds "$(awk '{ if (length > n) n = length } END { print n }' "$RW_OUT/stderr") < 200" ||
    rw_fail "an error line is longer than 200 characters"

echo "input: an endless line neither holds up the frames nor grows the memory"
before=$(kib)
cat /dev/zero >&3 &
writer=$!
for pass in 1 2 3; do
    frames_pass
done
kill -0 $writer 2>/dev/null || rw_fail "the endless writer stopped"
kill $writer
wait $writer || true
after=$(kib)
echo "input: frames drawn while it came; resident $before KiB before, $after KiB after"
[ "${RW_CHECK_MEMORY:-1}" = 0 ] || rw_holds "$after - $before < 8192" ||
    rw_fail "the resident size grew from $before to $after KiB"
send "" "shader 7"
case $(state_line) in *"--shader 7 "*) ;; *) rw_fail "the line after the endless one was not run" ;; esac

echo "input: nothing listens on the network"
# The program's sockets, by inode; only the X server's connection, a local
# one, may be among them.
sockets=$(ls -l "/proc/$pid/fd" | sed -n 's/.*socket:\[\([0-9]*\)\]$/\1/p')
for inode in $sockets; do
    for table in tcp tcp6 udp udp6; do
        ! awk -v i="$inode" '$10 == i { found = 1 } END { exit !found }' "/proc/net/$table" ||
            rw_fail "the program has an internet socket ($table)"
    done
    # A listening local socket has the accepting flag 00010000.
    ! awk -v i="$inode" '$7 == i && $4 == "00010000" { found = 1 } END { exit !found }' /proc/net/unix ||
        rw_fail "the program listens on a local socket"
done

echo "input: the end of input ends the console alone, and is said"
errors=$(stderr_lines)
printf 'shader 8' >&3
exec 3>&-
frames_pass
frames_pass
kill -0 "$pid" 2>/dev/null || rw_fail "the end of input ended the program"
before=$(stdout_lines)
rw_key p
rw_until 30 lines_beyond stdout "$before" || rw_fail "p printed nothing after the end of input"
# The last line needed no line end.
tail -n 1 "$RW_OUT/stdout" | grep -q -- "--shader 8 " || rw_fail "the unfinished last line was not run"
# It is said, once, with the way to keep a FIFO open.
[ "$(stderr_lines)" = $((errors + 1)) ] &&
    tail -n 1 "$RW_OUT/stderr" | grep -q "^console: standard input ended after [0-9]* lines; the window runs on (a FIFO ends when its last writer closes it" ||
    rw_fail "the end of input said: $(tail -n +$((errors + 1)) "$RW_OUT/stderr")"
rw_stop
echo "input: passed"
