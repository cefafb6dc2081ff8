#!/bin/sh
# The committed images are exactly what the generator makes: regenerate them
# into a temporary folder and compare byte for byte.
# Usage: images-regenerate.sh GENERATOR   (run from the repository root)
set -eu
. tests/e2e/harness.sh

echo "regenerating the images into $RW_OUT"
"$1" "$RW_OUT"
for f in 1-heightmap.png 1-normalmap.png 2-heightmap.png 2-normalmap.png rain.png; do
    echo "comparing images/$f"
    cmp "images/$f" "$RW_OUT/$f"
done
