# Getting ready for the runway: a bright pop groove, piano and marimba over bass and drums, 120
# bpm in 4/4, 32 bars = 64 s.
# Composed in tools/sound/compose.py, played by FluidSynth (General MIDI soundfont).
. "$here/midi.sh"
midi_loop "$RAW" battle_prep
