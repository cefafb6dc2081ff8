#!/bin/sh
# --watch applies every way of saving a shader exactly once, after its last
# write: in place in several writes, a new file renamed over the old one
# (editors, sed -i), removed and created again, another file copied over it.
# A burst of saves is one reload; files of other names do nothing; a removed
# file stays loaded until it comes back. Each step is checked on the window.
set -eu
. tests/live/live.sh
frag=$DATA/shaders/shader2.frag
new=$RW_OUT/new

# Ways of writing $new's text into FILE, as tools and editors do.
save_inplace() {
    exec 3>"$1"
    head -c 30 "$new" >&3
    # A slow writer: the half-written file must not be read meanwhile.
    sleep 0.3
    tail -c +31 "$new" >&3
    exec 3>&-
}
save_rename() {
    cp "$new" "$(dirname "$1")/.goutputstream-X1Y2Z3"
    mv "$(dirname "$1")/.goutputstream-X1Y2Z3" "$1"
}
save_vim() {
    dir=$(dirname "$1")
    : >"$dir/4913"
    rm "$dir/4913"
    mv "$1" "$1~"
    cp "$new" "$1"
    rm "$1~"
}
save_sed() {
    sed -i "s/vec4(.*, 1\.0)/$(sed -n 's/.*\(vec4(.*, 1\.0)\).*/\1/p' "$new")/" "$1"
}
save_recreate() {
    rm "$1"
    cp "$new" "$1"
}
save_copy() {
    cp "$new" "$1"
}

echo "saves: starting the program with --watch"
live_copy
rw_open "$DATA" $LIVE_OPTIONS --watch --shader 2
live_until_drawn
# Waits for the next save's reloaded line, one and no more, and notes FILE as
# the name it must give (checked at the end).
n=0
expected=""
applied() {
    n=$((n + 1))
    live_until_reloads $n
    expected="$expected $1"
}
flat_source 0 1 0 >"$new"
save_copy "$frag"
applied shaders/shader2.frag
live_until_shows 'rgb(0,255,0)'

# way, then the colour it saves (0 to 1, and as ImageMagick names it)
while read -r way r g b colour; do
    echo "saves: $way"
    flat_source "$r" "$g" "$b" >"$new"
    "save_$way" "$frag"
    applied shaders/shader2.frag
    live_until_shows "$colour"
done <<TABLE
inplace 0 0 1 rgb(0,0,255)
rename 1 0 1 rgb(255,0,255)
vim 0 1 1 rgb(0,255,255)
sed 1 1 1 rgb(255,255,255)
recreate 0 1 0 rgb(0,255,0)
copy 1 0 1 rgb(255,0,255)
TABLE

echo "saves: a burst of saves is one reload"
# The program is stopped while the burst is written, so that however slowly
# the shell runs, the watch finds every save of it waiting at its next look.
kill -STOP "$RW_PID"
for value in 0.1 0.2 0.3 0.4 1; do
    flat_source 0 "$value" 1 >"$frag"
done
kill -CONT "$RW_PID"
applied shaders/shader2.frag
live_until_shows 'rgb(0,255,255)'

echo "saves: other files in the folders do nothing"
for name in notes.txt shader2.frag~ .shader2.frag.swp '#shader2.frag#' 4913 sedAb12Cd shader9.frag; do
    flat_source 1 0 0 >"$DATA/shaders/$name"
done
cp "$DATA/images/rain.png" "$DATA/images/rain.png~"
mv "$DATA/shaders/notes.txt" "$DATA/shaders/notes.old"
rm "$DATA/shaders/shader2.frag~"
# A save of another program, which is not on show, comes after them: once its
# line is there, everything before it has been seen.
flat_source 1 1 0 >"$DATA/shaders/shader3.frag"
applied shaders/shader3.frag
live_shows 'rgb(0,255,255)' || rw_fail "another program's save changed the one on show"

echo "saves: a removed file stays loaded until it comes back"
rm "$frag"
flat_source 1 0 1 >"$DATA/shaders/shader3.frag"
applied shaders/shader3.frag
live_shows 'rgb(0,255,255)' || rw_fail "removing the file changed the picture"
flat_source 0 0 1 >"$frag"
applied shaders/shader2.frag
live_until_shows 'rgb(0,0,255)'

echo "saves: program 3 holds its last save"
rw_key 3
live_until_shows 'rgb(255,0,255)'
flat_source 1 0 0 >"$frag"
# The save of program 2 is applied, but program 3 stays on show.
applied shaders/shader2.frag
live_shows 'rgb(255,0,255)' || rw_fail "program 3 changed with program 2's save"

rw_stop
got=$(sed -n 's/^reloaded //p' "$RW_OUT/stderr" | tr '\n' ' ')
[ " $got" = "$expected " ] || rw_fail "reloaded '$got', expected '${expected# } '"
if grep -v '^reloaded ' "$RW_OUT/stderr" >/dev/null; then
    rw_fail "standard error holds more than reloaded lines: $(grep -v '^reloaded ' "$RW_OUT/stderr")"
fi
[ ! -s "$RW_OUT/stdout" ] || rw_fail "printed on stdout: $(cat "$RW_OUT/stdout")"
echo "saves: passed"
