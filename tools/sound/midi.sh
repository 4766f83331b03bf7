# midi_loop OUT THEME   (sourced by the music recipes, after lib.sh)
#   Music from tools/sound/compose.py, played by FluidSynth on Debian's General MIDI soundfont
#   (fluid-soundfont-gm). The MIDI holds the piece twice; the second pass is kept, so the
#   synthesizer's reverb and release tails wrap round the loop point.
PD_SOUNDFONT=${PD_SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
PD_MIDI_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
midi_loop() {
  local out=$1 theme=$2 len
  if [ ! -r "$PD_SOUNDFONT" ]; then
    echo "midi_loop: $PD_SOUNDFONT not found; install it with: apt-get install fluid-soundfont-gm" >&2
    return 1
  fi
  len=$(python3 "$PD_MIDI_DIR/compose.py" "$theme" "$out.mid")
  fluidsynth -ni -q -g 0.5 -r $PD_RATE -F "$out.full.wav" "$PD_SOUNDFONT" "$out.mid" >/dev/null
  sox -q "$out.full.wav" $PD_FMT "$out" highpass 30 trim "$len" "$len"
  rm -f "$out.mid" "$out.full.wav"
}
