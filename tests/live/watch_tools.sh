#!/bin/sh
# Real tools saving the files under --watch: each save is applied once, after
# its last write, with no error for what it leaves between its writes (an
# empty file, a source cut short), links made in place are saved files, and
# a folder replaced whole is followed by its path.
set -eu
. tests/live/live.sh
LIVE_WIDTH=200
frag=$DATA/shaders/shader2.frag
new=$RW_OUT/new
other=$RW_OUT/other

# Ways of putting $new's text into FILE.
save_twice_opened() {
    # As ImageMagick's convert writes: truncated and closed, then opened and
    # written after a while.
    : >"$1"
    sleep 0.3
    cat "$new" >"$1"
}
save_appended() {
    # A script that writes with > and then >>.
    head -c 40 "$new" >"$1"
    sleep 0.3
    tail -c +41 "$new" >>"$1"
}
save_hard_link() {
    cp "$new" "$other"
    rm "$1"
    ln "$other" "$1"
}
save_copy_link() {
    cp "$new" "$other.2"
    rm "$1"
    cp -l "$other.2" "$1"
}
save_symlink() {
    cp "$new" "$other.3"
    rm "$1"
    ln -s "$other.3" "$1"
}
save_symlink_forced() {
    cp "$new" "$other.4"
    ln -sf "$other.4" "$1"
}
save_install() {
    install -m 644 "$new" "$1"
}
save_tar() {
    mkdir -p "$RW_OUT/tar/shaders"
    cp "$new" "$RW_OUT/tar/shaders/shader2.frag"
    tar -C "$RW_OUT/tar" -cf "$RW_OUT/save.tar" shaders/shader2.frag
    rm -f "$1"
    tar -C "$DATA" -xf "$RW_OUT/save.tar"
}
save_patch() {
    diff -u "$1" "$new" >"$RW_OUT/save.diff" || true
    patch -s "$1" "$RW_OUT/save.diff"
}
save_perl() {
    perl -pi -e "s/vec4\(.*, 1\.0\)/$(sed -n 's/.*\(vec4(.*, 1\.0)\).*/\1/p' "$new")/" "$1"
}
# Vim writes nothing of its own, also where "set all&" has put its viminfo
# file back: its home is the test's, which must stay empty.
home=$RW_OUT/home
mkdir "$home"
save_vim() {
    # Vim with its defaults, and with the options that change how it writes.
    HOME=$home vim -u NONE -i NONE -N -n -es -c "$2" -c 'set viminfofile=NONE' -c "%d" \
        -c "0r $new" -c 'wq' "$1" </dev/null
}

echo "tools: starting the program with --watch"
live_copy
rw_xserver_start
rw_start "$DATA" --watch --size 200x200 --method 3 --frozen --shader 2
rw_wait_window
live_until_drawn
n=0
applied() {
    n=$((n + 1))
    live_until_reloads $n
}

# way, the colour it saves (0 to 1, and as ImageMagick names it), vim's options
while read -r way r g b colour options; do
    echo "tools: $way ${options:-}"
    flat_source "$r" "$g" "$b" >"$new"
    "save_$way" "$frag" "set ${options:-all&}"
    applied
    live_until_shows "$colour"
done <<TABLE
twice_opened 0 1 0 rgb(0,255,0)
appended 0 0 1 rgb(0,0,255)
hard_link 1 0 1 rgb(255,0,255)
copy_link 0 1 1 rgb(0,255,255)
symlink 1 1 1 rgb(255,255,255)
symlink_forced 0 1 0 rgb(0,255,0)
install 0 0 1 rgb(0,0,255)
tar 1 0 1 rgb(255,0,255)
patch 0 1 1 rgb(0,255,255)
perl 1 1 1 rgb(255,255,255)
vim 0 1 0 rgb(0,255,0)
vim 0 0 1 rgb(0,0,255) backupcopy=yes
vim 1 0 1 rgb(255,0,255) backupcopy=no
vim 0 1 1 rgb(0,255,255) nowritebackup
vim 1 1 1 rgb(255,255,255) backup
TABLE

echo "tools: git checkout and git stash"
(cd "$DATA" && git init -q && git add shaders && git -c user.name=t -c user.email=t@t commit -qm x)
flat_source 1 0 0 >"$frag"
applied
live_until_shows 'rgb(255,0,0)'
(cd "$DATA" && git stash -q)
applied
live_until_shows 'rgb(255,255,255)'
(cd "$DATA" && git stash pop -q)
applied
live_until_shows 'rgb(255,0,0)'
(cd "$DATA" && git checkout -q -- shaders/shader2.frag)
applied
live_until_shows 'rgb(255,255,255)'

# How many times the fragment source was applied: a folder that comes back
# applies all its files, so the reloads are counted by file from here on.
frag_reloads() { grep -c '^reloaded shaders/shader2.frag$' "$RW_OUT/stderr" || true; }
frag_reloads_reach() { [ "$(frag_reloads)" -ge "$1" ]; }
until_frag_reloads() {
    rw_until 20 frag_reloads_reach "$1" || rw_fail "shader2.frag applied $(frag_reloads) times, not $1"
}

echo "tools: the folder removed and checked out again"
before=$(frag_reloads)
rm -rf "$DATA/shaders"
rw_until 20 grep -q 'shaders has gone' "$RW_OUT/stderr" || rw_fail "the folder's going was not said"
(cd "$DATA" && git checkout -q -- shaders)
rw_until 20 grep -q 'shaders is back' "$RW_OUT/stderr" || rw_fail "its coming back was not said"
until_frag_reloads $((before + 1))
live_until_shows 'rgb(255,255,255)'
flat_source 0 1 0 >"$frag"
until_frag_reloads $((before + 2))
live_until_shows 'rgb(0,255,0)'

echo "tools: the folder moved away and copied back"
mv "$DATA/shaders" "$DATA/shaders.old"
cp -R "$DATA/shaders.old" "$DATA/shaders"
rw_until 20 sh -c "grep -c 'shaders is back' '$RW_OUT/stderr' | grep -qx 2" || rw_fail "not followed"
until_frag_reloads $((before + 3))
flat_source 1 0 0 >"$DATA/shaders.old/shader2.frag"
flat_source 0 0 1 >"$frag"
until_frag_reloads $((before + 4))
live_until_shows 'rgb(0,0,255)'
sleep 0.5
[ "$(frag_reloads)" -eq $((before + 4)) ] || rw_fail "a save in the old folder was applied"
live_shows 'rgb(0,0,255)' || rw_fail "a save in the old folder changed the picture"

echo "tools: more changes than inotify can queue"
# Stopped while a file is written over and over, the program finds the queue
# overflowed, says so, and reads every watched file again.
reloads_before=$(reloads)
kill -STOP "$RW_PID"
limit=$(cat /proc/sys/fs/inotify/max_queued_events)
perl -e 'for (1 .. $ARGV[1]) { open(my $f, ">", $ARGV[0]) or die; print $f "x"; close $f }' \
    "$DATA/shaders/notes.txt" $((limit + 10))
kill -CONT "$RW_PID"
rw_until 20 grep -q 'more changes than inotify could queue' "$RW_OUT/stderr" ||
    rw_fail "the overflow was not said"
rw_until 20 reloads_reach $((reloads_before + 21)) || rw_fail "not every file was read again"

rw_stop
# Nothing but the reloads and what the folders did: no error, however the
# tools split their work.
got=$(grep -v -e '^reloaded ' -e '^rainwright: --watch: shaders \(has gone\|is back\)' \
    -e '^rainwright: --watch: more changes than inotify could queue' "$RW_OUT/stderr" || true)
[ -z "$got" ] || rw_fail "unexpected on standard error: $got"
[ ! -s "$RW_OUT/stdout" ] || rw_fail "printed on stdout: $(cat "$RW_OUT/stdout")"
[ -z "$(ls -A "$home")" ] || rw_fail "vim wrote into its home: $(ls -A "$home")"
echo "tools: passed"
