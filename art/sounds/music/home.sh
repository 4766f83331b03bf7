# Home and story: a music-box waltz over nylon guitar and soft strings, 96 bpm in 3/4, 32 bars =
# 60 s.
# Composed in tools/sound/compose.py, played by FluidSynth (General MIDI soundfont).
. "$here/midi.sh"
midi_loop "$RAW" home
