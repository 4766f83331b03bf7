# The runway show: a confident dance beat, synth lead over slap bass, brass stabs and claps, 120
# bpm in 4/4, 36 bars = 72 s.
# Composed in tools/sound/compose.py, played by FluidSynth (General MIDI soundfont).
. "$here/midi.sh"
midi_loop "$RAW" battle_show
