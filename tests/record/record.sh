#!/bin/sh
# Recording with the real program offscreen and the real ffmpeg: a PNG
# sequence whose frames are the screenshots at the same times, byte for byte;
# an MP4, a WebM and a GIF whose frames and size ffprobe confirms, whose first
# frame is the first PNG within the encoder's loss, and whose metadata holds
# the view; a turntable whose last frame leads into its first; the one line
# at the end, and the bar on a terminal.
set -eu
. tests/cli/cli.sh
rw_headless
rec=$RW_OUT/rec
mkdir -p "$rec"

# The ticks frame I of a recording at FPS comes after: i / fps seconds of
# 10 ms ticks, rounded half up.
ticks_before() {
    awk -v i="$1" -v f="$2" 'BEGIN { printf "%d", int(i * 100 / f + 0.5) }'
}

# What ffprobe says of FILE's video: "width height frames".
probe() {
    ffprobe -v error -count_frames -select_streams v:0 \
        -show_entries stream=width,height,nb_read_frames -of default=nw=1:nk=1 "$1" | tr '\n' ' ' |
        sed 's/ $//'
}

# How close picture A is to B, in decibels (inf when the same).
psnr() {
    compare -metric PSNR "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# size | fps | options: 12 frames each, against 12 screenshots.
while IFS='|' read -r size fps options; do
    echo "record: a PNG sequence, $size at $fps fps, $options"
    rm -rf "$rec" && mkdir -p "$rec"
    eval "set -- $options"
    "$RW_BIN" --headless --size "$size" "$@" --record "$rec/seq.png" --frames 12 --fps "$fps" \
        2>"$RW_OUT/err" || rw_fail "the recording ended with $?: $(cat "$RW_OUT/err")"
    [ "$(cat "$RW_OUT/err")" = "wrote $rec/seq-0000.png to $rec/seq-0011.png: 12 frames of $size, $(
        du -cb "$rec"/seq-*.png | tail -n 1 | awk '{ b = $1; printf "%.1f kB", b / 1000 }')" ] ||
        rw_fail "its line: $(cat "$RW_OUT/err")"
    start=0
    case " $options " in *" --ticks "*) start=$(echo "$options" | sed 's/.*--ticks \([0-9]*\).*/\1/') ;; esac
    i=0
    while [ $i -lt 12 ]; do
        ticks=$((start + $(ticks_before $i "$fps")))
        frame=$rec/seq-$(printf %04d $i).png
        # The --ticks of the options give way to the frame's.
        # shellcheck disable=SC2046
        "$RW_BIN" --headless --size "$size" $(echo "$options" | sed 's/--ticks [0-9]*//') \
            --ticks $ticks --screenshot "$rec/shot.png"
        cmp -s "$frame" "$rec/shot.png" ||
            rw_fail "frame $i is not the screenshot after $ticks ticks: $(rw_diff "$frame" "$rec/shot.png") pixels differ"
        i=$((i + 1))
    done
done <<CASES
64x64|30|--method 3 --ticks 30 --orbit --shader 6
48x40|7|--method 2 --ticks 5 --compare 7,8 --rotate -50,1,0,0
40x40|30|--method 1 --ticks 10 --light 2,3,6
160x120|30|--method 3 --ticks 10 --panel --overlay
CASES

echo "record: videos through ffmpeg"
view="--method 3 --ticks 100 --shader 7 --rotate -55,1,0,0"
"$RW_BIN" --headless --size 64x48 $view --record "$rec/first.png" --frames 1
state=$("$RW_BIN" --headless --size 64x48 $view -e state -e quit)
# file | what ffprobe says | the least PSNR of its first frame against the
# PNG's (4:2:0 colour costs a frame this small some 31 dB; the frame a third
# of a second later is below 20)
while IFS='|' read -r file probed least; do
    echo "record: $file"
    "$RW_BIN" --headless --size 64x48 $view --record "$rec/$file" --frames 12 2>"$RW_OUT/err" ||
        rw_fail "$file: ended with $?: $(cat "$RW_OUT/err")"
    [ "$(probe "$rec/$file")" = "$probed" ] || rw_fail "$file: ffprobe says $(probe "$rec/$file")"
    ffmpeg -v error -i "$rec/$file" -frames:v 1 -y "$rec/decoded.png"
    rw_holds "$(psnr "$rec/decoded.png" "$rec/first-0000.png") >= $least" ||
        rw_fail "$file: its first frame is $(psnr "$rec/decoded.png" "$rec/first-0000.png") dB from the PNG's"
    case $file in *.gif) ;; *)
        comment=$(ffprobe -v error -show_entries format_tags=comment -of default=nw=1:nk=1 "$rec/$file")
        [ "$comment" = "$state" ] || rw_fail "$file: its comment is $comment, not the view $state" ;;
    esac
    [ "$(wc -l <"$RW_OUT/err")" = 1 ] && grep -q "^wrote $rec/$file: 12 frames of 64x48, " "$RW_OUT/err" ||
        rw_fail "$file: said $(cat "$RW_OUT/err")"
done <<CASES
turn.mp4|64 48 12|28
turn.webm|64 48 12|28
turn.gif|64 48 12|35
CASES

echo "record: the same arguments give the same bytes"
"$RW_BIN" --headless --size 64x48 $view --record "$rec/again.mp4" --frames 12 2>/dev/null
cmp -s "$rec/turn.mp4" "$rec/again.mp4" || rw_fail "two MP4s of the same frames differ"

echo "record: an H.264 of odd sides is padded to even ones"
"$RW_BIN" --headless --size 63x47 $view --record "$rec/odd.mp4" --frames 3 2>/dev/null
[ "$(probe "$rec/odd.mp4")" = "64 48 3" ] || rw_fail "the odd MP4 is $(probe "$rec/odd.mp4")"

echo "record: a turntable's last frame leads into its first"
turn="--headless --size 64x64 --method 3 --ticks 150 --frozen --rotate -60,1,0,0 --shader 6"
"$RW_BIN" $turn --record "$rec/one.png" --frames 8 --turntable 360 2>/dev/null
"$RW_BIN" $turn --record "$rec/two.png" --frames 16 --turntable 720 2>/dev/null
# One turn over 8 frames is the first half of two over 16; the ninth of
# those, one step after the one turn's last, is its first again.
for i in 0 1 2 3 4 5 6 7; do
    cmp -s "$rec/one-000$i.png" "$rec/two-000$i.png" || rw_fail "frame $i of the turn differs"
done
cmp -s "$rec/two-0008.png" "$rec/one-0000.png" || rw_fail "the turn does not close on its first frame"
rw_holds "$(rw_diff "$rec/one-0007.png" "$rec/one-0000.png") > 100" || rw_fail "the turntable did not turn"

echo "record: a bar on a terminal, then the line"
script -qec "$RW_BIN --headless --size 64x64 --method 3 --record $rec/bar.png --frames 30" \
    /dev/null >"$RW_OUT/tty" || rw_fail "under a terminal it ended with $?"
grep -q "frames  .* fps  .* left" "$RW_OUT/tty" || rw_fail "no bar on the terminal: $(cat "$RW_OUT/tty")"
grep -q '30/30 frames' "$RW_OUT/tty" || rw_fail "the bar did not reach the end"
tail -n 1 "$RW_OUT/tty" | tr -d '\r' | grep -q "wrote $rec/bar-0000.png to $rec/bar-0029.png: 30 frames of 64x64" ||
    rw_fail "the terminal's last line: $(tail -n 1 "$RW_OUT/tty")"
echo "record: passed"
