#!/bin/sh
# A run that cannot open its window ends with a status of its own, 3, and
# one line that says no display could be opened: with no DISPLAY, and with a
# display that does not answer; interactive or scripted, so that a script
# tells it from a broken shader (1) and a mistake on the command line (2).
set -eu
. tests/e2e/harness.sh

# how the display is missing | the options
while IFS='|' read -r how options; do
    echo "display: $how, $options"
    status=0
    case $how in
    unset) (unset DISPLAY && exec "$RW_BIN" $options) >"$RW_OUT/out" 2>"$RW_OUT/err" || status=$? ;;
    silent) "$RW_BIN" -display :19999 $options >"$RW_OUT/out" 2>"$RW_OUT/err" || status=$? ;;
    esac
    [ $status = 3 ] || rw_fail "$how $options: status $status: $(cat "$RW_OUT/err")"
    [ ! -s "$RW_OUT/out" ] || rw_fail "$how $options: printed on stdout: $(cat "$RW_OUT/out")"
    [ "$(wc -l <"$RW_OUT/err")" = 1 ] && grep -q '^rainwright: no display could be opened: ' \
        "$RW_OUT/err" || rw_fail "$how $options: said $(cat "$RW_OUT/err")"
    [ ! -e "$RW_OUT/shot.png" ] || rw_fail "$how $options: a picture was written"
done <<CASES
unset|--check
unset|--screenshot $RW_OUT/shot.png
unset|--benchmark 1
unset|--size 64x64
silent|--check
silent|--screenshot $RW_OUT/shot.png
silent|
CASES
echo "display: passed"
