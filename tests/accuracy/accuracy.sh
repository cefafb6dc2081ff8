#!/bin/sh
# --accuracy on the real program: a table for each set with a row for each
# effect from 3 on, against the shadowed reference for effect 8 and the lit
# one for the others, the same figures as its JSON; a heat-map sheet for each
# set, a material's included; the same figures and sheets from a second run;
# the console's accuracy command giving the head-on figures of the table.
# Effect 7 with four times its layers comes nearer the reference in every
# view, and no other effect moves. A program that does not build still gets
# its row (status 1); a reference that cannot build writes nothing (status
# 1); usage errors end with 2. scripts/error-chart draws the figures beside a
# benchmark's.
set -eu
. tests/cli/cli.sh
# The scripted modes need no display server: they draw offscreen.
rw_headless
small=96x96

# run NAME [OPTIONS...]: --accuracy into $RW_OUT/NAME.json, its table in
# NAME.out, its messages in NAME.err, its status in $status.
run() {
    name=$1
    shift
    status=0
    "$RW_BIN" --size $small "$@" --accuracy "$RW_OUT/$name.json" >"$RW_OUT/$name.out" \
        2>"$RW_OUT/$name.err" || status=$?
}

# The JSON's line of effect $3 on set $2 in file $1.
effect_line() {
    grep "^ *{\"effect\": $3, .*\"set\": $2," "$1"
}
# A field of a view of that line: view_field LINE VIEW FIELD.
view_field() {
    echo "$1" | sed -n "s/.*{\"view\": \"$2\"[^}]*\"$3\": \([^,}]*\).*/\1/p"
}
# The table's row of effect $3 in the part of set $2 of output $1.
table_row() {
    awk -v set="$2" -v effect="$3" '
        /^Error against the reference: set / { current = $6 }
        current == set && index($0, "| " effect " ") == 1 { print }' "$1"
}

views="head-on|45 degrees|70 degrees|grazing"

echo "accuracy: the shipped sets"
run shipped
[ $status = 0 ] && [ ! -s "$RW_OUT/shipped.err" ] ||
    rw_fail "--accuracy ended with $status: $(cat "$RW_OUT/shipped.err")"
for set in 1 2; do
    for effect in 3 4 5 6 7 8; do
        line=$(effect_line "$RW_OUT/shipped.json" $set $effect) ||
            rw_fail "the JSON has no line for effect $effect on set $set"
        row=$(table_row "$RW_OUT/shipped.out" $set $effect)
        [ -n "$row" ] || rw_fail "the table has no row for effect $effect on set $set"
        reference=lit
        [ $effect != 8 ] || reference=shadowed
        echo "$line" | grep -q "\"reference\": \"$reference\"" &&
            [ "$(echo "$row" | awk -F ' [|] ' '{ print $2 }')" = $reference ] ||
            rw_fail "effect $effect is not measured against the $reference reference"
        # The table's cells: mean / 99th percentile / PSNR for each view, then
        # the mean of the views.
        n=3
        echo "$views" | tr '|' '\n' | while read -r view; do
            cell=$(echo "$row" | awk -F ' [|] ' -v n=$n '{ print $n }')
            json="$(view_field "$line" "$view" mean) / $(view_field "$line" "$view" p99) / $(view_field "$line" "$view" psnr)"
            [ "$cell" = "$(echo "$json" | sed 's/null$/inf/')" ] ||
                rw_fail "effect $effect, set $set, $view: '$cell' in the table, '$json' in the JSON"
            rw_holds "$(view_field "$line" "$view" pixels) > 500" ||
                rw_fail "effect $effect, set $set, $view: too few pixels"
            n=$((n + 1))
        done
        mean=$(echo "$row" | awk -F ' [|] ' '{ sub(/ [|]$/, "", $7); print $7 }')
        echo "$line" | grep -q "\"mean_of_views\": $mean," ||
            rw_fail "effect $effect, set $set: the mean of the views $mean is not the JSON's"
    done
    [ "$(identify -format '%m %w' "$RW_OUT/shipped-set$set.png")" = "PNG $((4 * 96 + 20))" ] ||
        rw_fail "no sheet of four columns for set $set"
done
grep -q '^| The reference, ms to draw | lit |' "$RW_OUT/shipped.out" &&
    grep -q '^| The reference, ms to draw | shadowed |' "$RW_OUT/shipped.out" ||
    rw_fail "the table does not say how long the references took"

echo "accuracy: a second run gives the same figures and sheets"
run again
for set in 1 2; do
    cmp -s "$RW_OUT/shipped-set$set.png" "$RW_OUT/again-set$set.png" ||
        rw_fail "the sheets of set $set differ between two runs"
done
[ "$(grep '"effect"' "$RW_OUT/shipped.json")" = "$(grep '"effect"' "$RW_OUT/again.json")" ] ||
    rw_fail "the figures differ between two runs"

echo "accuracy: the console's figure of the head-on view"
# The head-on view of --accuracy: no turn, its field of view, its lamp (5, 2,
# 3 in the surface's frame) 20 units in front of the eye.
said=$("$RW_BIN" --size $small --shader 7 -e 'fov 30' -e 'light 5,2,-17' -e accuracy -e quit)
mean=$(view_field "$(effect_line "$RW_OUT/shipped.json" 1 7)" head-on mean)
echo "$said" | grep -q "^accuracy: effect 7 Parallax occlusion mapping against the lit reference, set 1, in this view: mean $mean levels, " ||
    rw_fail "the console said '$said', the table's head-on mean is $mean"

echo "accuracy: effect 7 with four times the layers"
data=$RW_OUT/layers
rw_copy_data "$data"
sed -i 's/^const float fewestLayers = 8.0;/const float fewestLayers = 32.0;/
        s/^const float mostLayers = 48.0;/const float mostLayers = 192.0;/
        s/^const int layerLimit = 48;/const int layerLimit = 192;/' "$data/shaders/shader7.frag"
[ "$(grep -c '= 32.0;\|= 192.0;\|= 192;' "$data/shaders/shader7.frag")" = 3 ] ||
    rw_fail "effect 7's layers are not where the test looks for them"
run layers --data "$data"
[ $status = 0 ] || rw_fail "--accuracy with more layers ended with $status: $(cat "$RW_OUT/layers.err")"
for set in 1 2; do
    for effect in 3 4 5 6 8; do
        [ "$(effect_line "$RW_OUT/layers.json" $set $effect)" = "$(effect_line "$RW_OUT/shipped.json" $set $effect)" ] ||
            rw_fail "effect $effect on set $set moved with effect 7's layers"
    done
    before=$(effect_line "$RW_OUT/shipped.json" $set 7)
    after=$(effect_line "$RW_OUT/layers.json" $set 7)
    echo "$views" | tr '|' '\n' | while read -r view; do
        rw_holds "$(view_field "$after" "$view" mean) < $(view_field "$before" "$view" mean) || ($(view_field "$before" "$view" mean) <= 0.05 && $(view_field "$after" "$view" mean) <= 0.05)" ||
            rw_fail "set $set, $view: effect 7's error $(view_field "$before" "$view" mean) did not fall with more layers: $(view_field "$after" "$view" mean)"
    done
    b=$(echo "$before" | sed 's/.*"mean_of_views": \([0-9.]*\).*/\1/')
    a=$(echo "$after" | sed 's/.*"mean_of_views": \([0-9.]*\).*/\1/')
    rw_holds "$a < 0.6 * $b" || rw_fail "set $set: effect 7's mean error only fell from $b to $a"
    echo "accuracy: set $set, effect 7's mean error $b, with four times the layers $a"
done

echo "accuracy: a material is a set of its own"
convert -seed 3 -size 64x64 plasma: -depth 8 -type truecolor "$RW_OUT/colour.png"
convert -size 64x64 radial-gradient: -depth 8 -type grayscale "$RW_OUT/height.png"
run material --material "colour=$RW_OUT/colour.png,height=$RW_OUT/height.png,depth=0.08"
[ $status = 0 ] || rw_fail "--accuracy with a material ended with $status: $(cat "$RW_OUT/material.err")"
for effect in 3 8; do
    effect_line "$RW_OUT/material.json" 3 $effect >/dev/null || rw_fail "no line for effect $effect on the material"
done
grep -q '^Error against the reference: set 3 ' "$RW_OUT/material.out" ||
    rw_fail "the table has no part for the material: $(grep '^Error' "$RW_OUT/material.out")"
[ -s "$RW_OUT/material-set3.png" ] || rw_fail "no sheet of the material"

echo "accuracy: a program that does not build"
broken=$RW_OUT/broken
rw_copy_data "$broken"
echo "this is not GLSL" >"$broken/shaders/shader4.frag"
run broken --data "$broken"
[ $status = 1 ] || rw_fail "a broken effect 4 ended with $status"
effect_line "$RW_OUT/broken.json" 1 4 >/dev/null && [ -s "$RW_OUT/broken-set1.png" ] ||
    rw_fail "nothing was written beside the broken effect"

echo "accuracy: a reference that cannot build"
rw_copy_data "$broken"
echo "this is not GLSL" >"$broken/shaders/shader7.vert"
run noreference --data "$broken"
[ $status = 1 ] && grep -q "the reference does not build with shaders/shader7.vert" "$RW_OUT/noreference.err" ||
    rw_fail "a broken effect 7 vertex stage ended with $status: $(cat "$RW_OUT/noreference.err")"
[ ! -e "$RW_OUT/noreference.json" ] || rw_fail "figures were written without a reference"

echo "accuracy: usage errors"
while IFS='|' read -r options message; do
    status=0
    # shellcheck disable=SC2086
    "$RW_BIN" $options >/dev/null 2>"$RW_OUT/usage.err" || status=$?
    [ $status = 2 ] && grep -q -- "$message" "$RW_OUT/usage.err" ||
        rw_fail "'$options' ended with $status: $(cat "$RW_OUT/usage.err")"
done <<CASES
--accuracy $RW_OUT/a.json --benchmark 1|excludes --accuracy
--accuracy $RW_OUT/a.json --shader 3|excludes
--accuracy $RW_OUT/none/a.json|does not exist
--compare 7,reference --benchmark 1|the reference is not timed by --benchmark
--compare 9,reference --screenshot $RW_OUT/a.png|is not a whole number from 1 to 8
CASES

echo "accuracy: the chart of error against cost"
"$RW_BIN" --size $small --method 3 --benchmark 0.05 --json "$RW_OUT/cost.json" >/dev/null
sh scripts/error-chart "$RW_OUT/shipped.json" "$RW_OUT/cost.json" "$RW_OUT/chart.png" >/dev/null
[ "$(identify -format '%m %w %h' "$RW_OUT/chart.png")" = "PNG 1000 560" ] || rw_fail "no chart"
# A benchmark of a set the figures do not hold.
sed 's/"set": 1,/"set": 9,/' "$RW_OUT/shipped.json" >"$RW_OUT/other.json"
status=0
sh scripts/error-chart "$RW_OUT/other.json" "$RW_OUT/cost.json" "$RW_OUT/none.png" \
    2>"$RW_OUT/chart.err" || status=$?
[ $status = 1 ] && grep -q "holds no effect of set 1" "$RW_OUT/chart.err" ||
    rw_fail "a chart without figures of the benchmark's set ended with $status: $(cat "$RW_OUT/chart.err")"
echo "accuracy: passed"
