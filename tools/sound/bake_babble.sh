#!/bin/bash
# bake_babble.sh LANG TEXT_FILE WHO OUT.ogg — one speech bubble's babble in its speaker's voice.
set -euo pipefail
lang=$1 text=$2 who=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
/usr/bin/python3 "$here/babble.py" "$lang" "$text" "$who" "$WORK/babble.wav"
# A small room and a rounded top, so the blips sit with the music box.
sox -q "$WORK/babble.wav" -r $PD_RATE -c 1 $PD_FMT "$WORK/raw.wav" \
  highpass 120 lowpass 6000 reverb 18 50 40 pad 0.02 0.06
pd_encode voice "$WORK/raw.wav" "$out"
