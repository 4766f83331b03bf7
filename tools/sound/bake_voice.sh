#!/bin/bash
# bake_voice.sh LANG TEXT_FILE OUT.ogg — one spoken line with espeak-ng, cleaned up by sox.
set -euo pipefail
lang=$1 text=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# A bright, friendly young voice; Vietnamese is tonal, so its base pitch stays a little lower.
case $lang in
  en) voice=en-us+f3; speed=150; pitch=62 ;;
  vi) voice=vi+f3;    speed=140; pitch=56 ;;
  *)  echo "bake_voice: unknown language '$lang' (want en or vi)" >&2; exit 1 ;;
esac
espeak-ng -b 1 -v "$voice" -s $speed -p $pitch -g 2 -f "$text" -w "$WORK/tts.wav"
# Soften the buzzy edge of the synthesiser: gentle high cut, a touch of room, short lead-in.
sox -q "$WORK/tts.wav" -r $PD_RATE -c 1 $PD_FMT "$WORK/raw.wav" \
  gain -6 highpass 90 lowpass 7000 treble -3 4000 reverb 12 50 30 pad 0.03 0.08
pd_encode voice "$WORK/raw.wav" "$out"
