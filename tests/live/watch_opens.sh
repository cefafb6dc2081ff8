#!/bin/sh
# A save under --watch reads what it saved once: traced with strace, a saved
# fragment source is opened once more than at start-up and its vertex source
# not again; a saved image is opened twice, once to see that it is whole and
# once to decode it.
set -eu
. tests/live/live.sh
opens=$RW_OUT/opens
RW_WRAP='strace -f -qq -e trace=openat -o "$opens"'

# How many times the traced program opened FILE (a path under the data folder).
opened() {
    grep -c "openat(.*\"$1\"" "$opens" || true
}

echo "opens: starting the program with --watch under strace"
live_copy
rw_open "$DATA" --watch --size 64x64 --method 3 --frozen --shader 2
live_until_drawn
for file in shaders/shader2.vert shaders/shader2.frag images/1-heightmap.png; do
    [ "$(opened $file)" = 1 ] || rw_fail "$file opened $(opened $file) times at start-up"
done

echo "opens: one save of a fragment source, one of an image"
flat_source 0 1 0 >"$RW_OUT/new"
cp "$RW_OUT/new" "$DATA/shaders/shader2.frag"
live_until_reloads 1
cp "$DATA/images/1-heightmap.png" "$RW_OUT/image.png"
cp "$RW_OUT/image.png" "$DATA/images/1-heightmap.png"
live_until_reloads 2
rw_stop

# file, opened in all
while read -r file count; do
    [ "$(opened "$file")" = "$count" ] || rw_fail "$file opened $(opened "$file") times, not $count"
done <<TABLE
shaders/shader2.frag 2
shaders/shader2.vert 1
images/1-heightmap.png 3
TABLE
echo "opens: passed"
