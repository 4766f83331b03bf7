#!/bin/bash
# bake_sound.sh KIND RECIPE OUT.ogg — runs one sox recipe (art/sounds/<kind>/<name>.sh).
set -euo pipefail
kind=$1 recipe=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
RAW=$WORK/raw.wav
recipe=$(cd "$(dirname "$recipe")" && pwd)/$(basename "$recipe")
cd "$WORK"
. "$recipe"
if [ ! -s "$RAW" ]; then
  echo "$recipe: recipe wrote no \$RAW" >&2
  exit 1
fi
pd_encode "$kind" "$RAW" "$out"
