#!/bin/sh
# The command line without a display: --help and --version, and every kind of
# bad input, which must end with status 2 and two lines on standard error
# (what is wrong with which option, then a pointer to --help), before any
# window is opened or file written.
set -eu
. tests/e2e/harness.sh
unset DISPLAY

echo "usage: --help and --version"
"$RW_BIN" --help >"$RW_OUT/help" 2>"$RW_OUT/err" || rw_fail "--help ended with $?"
[ ! -s "$RW_OUT/err" ] || rw_fail "--help wrote on stderr: $(cat "$RW_OUT/err")"
for option in -h,--help --version --data --size --shader --set --method --orbit --frozen \
    --light --rotate --ticks --fov --depth --bias --uniform --console -e,--exec --compare \
    --screenshot --contact-sheet --benchmark --json; do
    grep -q -- "^ *$option " "$RW_OUT/help" || rw_fail "--help does not list $option"
done
# The key table and what a screenshot's meter shows.
for text in "left-button drag" "1 to 8" "r  R" "q   " "w   " "e   " "x  y  z" "  c  " "right-button drag" \
    "relief a tenth deeper" "text overlay" "print the command line" "empty bar"; do
    grep -q -- "$text" "$RW_OUT/help" || rw_fail "--help does not say '$text'"
done
"$RW_BIN" -h | cmp -s - "$RW_OUT/help" || rw_fail "-h and --help differ"
version=$("$RW_BIN" --version) || rw_fail "--version ended with $?"
[ "$version" = "rainwright $RW_VERSION" ] || rw_fail "--version said '$version'"

# option and argument | what the first line must contain
cases=$(
    cat <<'CASES'
--bogus|--bogus
stray|stray
--shader 0|--shader: '0' is not a whole number from 1 to 8
--shader 9|--shader: '9' is not a whole number from 1 to 8
--shader 2.5|--shader: '2.5'
--shader x|--shader: 'x'
--shader|--shader
--shader 2 --shader 3|--shader
--set 0|--set: '0' is not a whole number from 1 to 2
--set 3|--set: '3'
--method 0|--method: '0' is not a whole number from 1 to 3
--method 4|--method: '4'
--ticks -1|--ticks: '-1' is not a whole number from 0 up
--ticks 1e3|--ticks: '1e3'
--ticks 99999999999|--ticks: '99999999999'
--size 0x0|--size: '0x0' is not WIDTHxHEIGHT
--size 200|--size: '200'
--size 200x|--size: '200x'
--size x200|--size: 'x200'
--size 200x200x2|--size: '200x200x2'
--size -200x200|--size: '-200x200'
--size 200X200|--size: '200X200'
--size 16385x10|--size: '16385x10'
--light 1,2|--light: '1,2' is not X,Y,Z
--light 1,2,3,4|--light: '1,2,3,4'
--light 1,,3|--light: '1,,3'
--light a,b,c|--light: 'a,b,c'
--light nan,0,5|--light: 'nan,0,5'
--rotate 90,0,1|--rotate: '90,0,1' is not DEG,X,Y,Z
--rotate 90,0,1,0,|--rotate: '90,0,1,0,'
--benchmark 0|--benchmark: '0' is not a number of seconds above 0
--benchmark -1|--benchmark: '-1'
--benchmark inf|--benchmark: 'inf'
--benchmark soon|--benchmark: 'soon'
--data @OUT@/none|--data: '@OUT@/none' is not a folder
--data @OUT@/file|--data: '@OUT@/file' is not a folder
--screenshot @OUT@/none/shot.png|--screenshot: the folder '@OUT@/none' does not exist
--screenshot @OUT@|--screenshot: '@OUT@' is a folder
--benchmark 1 --json @OUT@/none/b.json|--json: the folder '@OUT@/none' does not exist
--json @OUT@/b.json|--json requires --benchmark
--screenshot @OUT@/shot.png --benchmark 1|--screenshot excludes --benchmark
--screenshot @OUT@/shot.png --shader 9|--shader
--compare 0,3|--compare: '0,3' is not A,B with both from 1 to 8
--compare 3,9|--compare: '3,9'
--compare 3|--compare: '3'
--compare 3,|--compare: '3,'
--compare a,b|--compare: 'a,b'
--compare 2,3,4|--compare: '2,3,4'
--compare 2,3 --shader 4|--shader excludes --compare
--contact-sheet @OUT@/none/s.png|--contact-sheet: the folder '@OUT@/none' does not exist
--contact-sheet @OUT@|--contact-sheet: '@OUT@' is a folder
--contact-sheet @OUT@/s.png --screenshot @OUT@/t.png|excludes
--contact-sheet @OUT@/s.png --benchmark 1|excludes
--contact-sheet @OUT@/s.png --compare 2,3|excludes
--contact-sheet @OUT@/s.png --shader 2|excludes
--contact-sheet @OUT@/s.png --watch|excludes
--check --contact-sheet @OUT@/s.png|excludes
--fov -1|--fov: '-1' is not a number from 0 to 150
--fov 150.5|--fov: '150.5'
--fov wide|--fov: 'wide'
--fov 30 --fov 40|--fov
--depth -0.1|--depth: '-0.1' is not a number from 0 to 1
--depth 2|--depth: '2'
--bias -1.5|--bias: '-1.5' is not a number from -1 to 1
--bias nan|--bias: 'nan'
--uniform steps|--uniform: 'steps' is not NAME=VALUE[,VALUE...]
--uniform 2x=1|--uniform: '2x' is not a uniform's name
--uniform a=1,2,3,4,5|--uniform: '1,2,3,4,5' is not one to four numbers separated by commas
--uniform a=|--uniform: '' is not one to four numbers
-e bogus|--exec: 'bogus' is not a command ('help' lists them)
-e shader|--exec: shader: expects 'shader N'
--exec fov=30|--exec: 'fov=30' is not a command
-e wait|--exec: wait: expects 'wait SECONDS'
-e quit -e state|--exec: quit ends the run: the 1 command after it would not run
-e quit --screenshot @OUT@/shot.png|--exec: quit ends the run before the picture or the table is made
-e quit --benchmark 1|--exec: quit ends the run before the picture or the table is made
--light 1e39,0,5|--light: '1e39,0,5' is not X,Y,Z
--screenshot @OUT@/shot.png/|--screenshot: '@OUT@/shot.png/' ends in a slash
--uniform 0:a=1|--uniform:
--uniform 9:a=1|--uniform: effect 9 is not one of the 1 to 8
-e|--exec
--console --screenshot @OUT@/shot.png|--console excludes --screenshot
--console --benchmark 1|--console excludes --benchmark
--check --console|excludes --check
--check -e state|excludes --check
-display|-display: needs a value
-geometry|-geometry: needs a value
CASES
)
rm "$RW_OUT/help" "$RW_OUT/err"
: >"$RW_OUT/file"
echo "$cases" | while IFS='|' read -r args expected; do
    args=$(echo "$args" | sed "s|@OUT@|$RW_OUT|g")
    expected=$(echo "$expected" | sed "s|@OUT@|$RW_OUT|g")
    echo "usage: $args"
    status=0
    # shellcheck disable=SC2086
    "$RW_BIN" $args >"$RW_OUT/stdout" 2>"$RW_OUT/stderr" || status=$?
    [ $status = 2 ] || rw_fail "'$args' ended with $status, not 2: $(cat "$RW_OUT/stderr")"
    [ ! -s "$RW_OUT/stdout" ] || rw_fail "'$args' wrote on stdout: $(cat "$RW_OUT/stdout")"
    [ "$(wc -l <"$RW_OUT/stderr")" = 2 ] || rw_fail "'$args' wrote not two lines: $(cat "$RW_OUT/stderr")"
    head -n 1 "$RW_OUT/stderr" | grep -q '^rainwright: ' &&
        head -n 1 "$RW_OUT/stderr" | grep -qF -- "$expected" ||
        rw_fail "'$args' said '$(head -n 1 "$RW_OUT/stderr")', not '$expected'"
    tail -n 1 "$RW_OUT/stderr" | grep -qF -- "--help" || rw_fail "'$args' gave no hint to --help"
    # Nothing written: the folder holds only what the test put there.
    [ "$(ls "$RW_OUT")" = "$(printf 'file\nstderr\nstdout')" ] || rw_fail "'$args' wrote $(ls "$RW_OUT")"
done
echo "usage: relative files from a working folder that was removed"
mkdir "$RW_OUT/gone"
for option in "--screenshot x.png" "--material rel"; do
    status=0
    # shellcheck disable=SC2086
    (cd "$RW_OUT/gone" && rmdir "$RW_OUT/gone" && exec "$RW_BIN" $option) \
        >"$RW_OUT/stdout" 2>"$RW_OUT/stderr" || status=$?
    [ $status = 2 ] && [ "$(wc -l <"$RW_OUT/stderr")" = 2 ] &&
        head -n 1 "$RW_OUT/stderr" | grep -q "^rainwright: ${option%% *}: " ||
        rw_fail "'$option' from a removed folder ended with $status: $(cat "$RW_OUT/stderr")"
    mkdir "$RW_OUT/gone"
done
rmdir "$RW_OUT/gone"
rm "$RW_OUT/stdout" "$RW_OUT/stderr"

echo "usage: --console with its standard input closed"
status=0
"$RW_BIN" --console <&- >"$RW_OUT/stdout" 2>"$RW_OUT/stderr" || status=$?
[ $status = 2 ] && [ "$(head -n 1 "$RW_OUT/stderr")" = "rainwright: --console: standard input is not open" ] ||
    rw_fail "--console without standard input ended with $status: $(cat "$RW_OUT/stderr")"
echo "usage: passed"
