# Shared by the console's end-to-end tests: the command-line tests' helpers,
# and a window whose standard input is a fifo the test writes to.
#
#   console_start ARGS...   run the program with --console, its input on fd 3
#   send LINE...            write lines to the program's standard input
#   stdout_lines, stderr_lines   how many lines the program has printed
#   reply COMMAND [PREFIX]  send COMMAND, print the first line of output after
#                           it that starts with PREFIX (a build's log may come first)
#   state_line              the state line the program prints now
#   shoot_state FILE LINE [ARGS]  screenshot of the options of a state line
. tests/cli/cli.sh

console_start() {
    rm -f "$RW_OUT/input"
    mkfifo "$RW_OUT/input"
    # Opened both ways, it neither blocks nor ends while the test holds it;
    # the program gets only the reading end, so closing fd 3 ends its input.
    exec 3<>"$RW_OUT/input"
    # The harness starts the program in the background, where the shell
    # gives it /dev/null for input; a redirection in RW_WRAP comes after.
    RW_WRAP='<"$RW_OUT/input" 3>&-'
    rw_start . --console "$@"
    RW_WRAP=""
}

send() {
    printf '%s\n' "$@" >&3
}

stdout_lines() {
    wc -l <"$RW_OUT/stdout"
}

stderr_lines() {
    wc -l <"$RW_OUT/stderr"
}

lines_beyond() {
    [ "$(wc -l <"$RW_OUT/$1")" -gt "$2" ]
}

# The line a command prints on standard output.
new_reply() {
    [ -n "$(tail -n "+$((before + 1))" "$RW_OUT/stdout" | grep -m 1 "^$prefix")" ]
}
reply() {
    before=$(stdout_lines)
    prefix=${2:-}
    send "$1"
    rw_until 30 new_reply || rw_fail "'$1' printed nothing"
    tail -n "+$((before + 1))" "$RW_OUT/stdout" | grep -m 1 "^$prefix"
}

state_line() {
    reply state "rainwright "
}

# The program's screenshot of what a state line says, with ARGS after it.
shoot_state() {
    shot_file=$1
    line=$2
    shift 2
    case $line in "rainwright "*) ;; *) rw_fail "not a state line: $line" ;; esac
    eval "set -- ${line#rainwright } \"\$@\""
    status=0
    "$RW_BIN" "$@" --screenshot "$shot_file" >"$RW_OUT/shot.out" 2>"$RW_OUT/shot.err" ||
        status=$?
    [ $status = 0 ] && [ ! -s "$RW_OUT/shot.err" ] ||
        rw_fail "the state line's screenshot ended with $status: $(cat "$RW_OUT/shot.err")"
}
