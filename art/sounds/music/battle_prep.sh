# Battle preparation: bouncy and playful, 120 bpm, 8 bars (16 s): IV V iii vi in C.
BPM=120
LEN=16
bar_bass() { echo "$1/0.5 r/0.5 $2/0.5 $1/0.5 $1/0.5 r/0.5 $2/0.5 r/0.5"; }
bar_chord() { echo "r/0.5 $1/0.5 r/0.5 $1/0.5 r/0.5 $1/0.5 r/0.5 $1/0.5"; }
BASS="$(bar_bass F2 F3) $(bar_bass G2 G3) $(bar_bass E2 E3) $(bar_bass A2 A3)"
CHORD="$(bar_chord F4+A4+C5) $(bar_chord G4+B4+D5) $(bar_chord E4+G4+B4) $(bar_chord E4+A4+C5)"
TUNE="A5/0.5 C6/0.5 A5/0.5 F5/0.5 G5/1 A5/1  B5/0.5 D6/0.5 B5/0.5 G5/0.5 A5/1 B5/1
      G5/0.5 B5/0.5 E6/1 D6/1 B5/1  C6/1.5 B5/0.5 A5/2
      A5/0.5 C6/0.5 A5/0.5 F5/0.5 G5/1 A5/1  B5/0.5 D6/0.5 B5/0.5 G5/0.5 A5/1 B5/1
      G5/0.5 B5/0.5 E6/1 D6/1 B5/1  C6/0.5 B5/0.5 A5/0.5 G5/0.5 E5/1 G5/1"
KICK=""; SNARE=""; HAT=""
for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do
  KICK+="x.......x..o...."; SNARE+="....x.......x..."; HAT+="..o...o...o...o."
done
seq bass.wav $BPM bass "$BASS $BASS $BASS $BASS"
seq chord.wav $BPM pluck "$CHORD $CHORD $CHORD $CHORD"
seq tune.wav $BPM tri "$TUNE $TUNE"
pattern kick.wav $BPM 4 "$KICK" sine 140-50
pattern snare.wav $BPM 4 "$SNARE" pinknoise
pattern hat.wav $BPM 4 "$HAT" whitenoise
fx bass.wav bass2.wav vol 0.6 lowpass 700
fx chord.wav chord2.wav vol 0.3 lowpass 3500
fx tune.wav tune2.wav vol 0.42
fx kick.wav kick2.wav vol 0.7
fx snare.wav snare2.wav vol 0.28 sinc 900-5000
fx hat.wav hat2.wav vol 0.14 highpass 7000
loop_master "$RAW" $LEN bass2.wav chord2.wav tune2.wav kick2.wav snare2.wav hat2.wav
