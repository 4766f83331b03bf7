# Battle show: a runway groove in A minor, 112 bpm, 8 bars: four on the floor, soft pads.
BPM=112
LEN=$(awk 'BEGIN { printf "%.6f", 32 * 60 / 112 }')
bar_bass() { echo "$1/0.75 $1/0.25 r/0.5 $2/0.5 $1/0.5 r/0.5 $3/0.5 $2/0.5"; }
BASS="$(bar_bass A2 A3 E3) $(bar_bass F2 F3 C3) $(bar_bass C3 C4 G3) $(bar_bass G2 G3 D3)"
PAD="A3+C4+E4/4 F3+A3+C4/4 G3+C4+E4/4 G3+B3+D4/4"
TUNE="E5/0.5 A5/0.5 r/0.5 C6/0.5 B5/1 A5/1  C6/0.5 A5/0.5 r/0.5 F5/0.5 G5/1 A5/1
      G5/0.5 E5/0.5 r/0.5 G5/0.5 C6/1 B5/1  D6/1 B5/1 G5/2
      E5/0.5 A5/0.5 r/0.5 C6/0.5 B5/1 A5/1  C6/0.5 A5/0.5 r/0.5 F5/0.5 G5/1 A5/1
      G5/0.5 E5/0.5 r/0.5 G5/0.5 C6/1 B5/1  D6/0.5 E6/0.5 D6/0.5 B5/0.5 G5/2"
KICK=""; SNARE=""; HAT=""
for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do
  KICK+="x...x...x...x..."; SNARE+="....x.......x..."; HAT+="..x...x...x.o.x."
done
seq bass.wav $BPM bass "$BASS $BASS $BASS $BASS"
seq pad.wav $BPM soft "$PAD $PAD $PAD $PAD"
seq tune.wav $BPM bell "$TUNE $TUNE"
pattern kick.wav $BPM 4 "$KICK" sine 130-45
pattern snare.wav $BPM 4 "$SNARE" pinknoise
pattern hat.wav $BPM 4 "$HAT" whitenoise
fx bass.wav bass2.wav vol 0.6 lowpass 800
fx pad.wav pad2.wav vol 0.3
fx tune.wav tune2.wav vol 0.45
fx kick.wav kick2.wav vol 0.8
fx snare.wav snare2.wav vol 0.3 sinc 1000-6000
fx hat.wav hat2.wav vol 0.16 highpass 7500
loop_master "$RAW" $LEN bass2.wav pad2.wav tune2.wav kick2.wav snare2.wav hat2.wav
