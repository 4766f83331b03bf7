# Home and story: a calm music-box waltz of a loop in C major, 96 bpm, 8 bars (20 s).
# Every track is written twice; loop_master keeps the second pass (seamless reverb).
BPM=96
LEN=20
CHORDS="C4+E4+G4/4 A3+C4+E4/4 F3+A3+C4/4 G3+B3+D4/4 C4+E4+G4/4 A3+C4+E4/4 F3+A3+C4/4 G3+B3+D4/4"
BASS="C3/2 G2/2 A2/2 E2/2 F2/2 C3/2 G2/2 D3/2 C3/2 G2/2 A2/2 E2/2 F2/2 C3/2 G2/2 B2/2"
TUNE="E5/1 G5/1 C6/1 G5/1  A5/1.5 G5/0.5 E5/2  F5/1 A5/1 C6/1 A5/1  G5/1.5 F5/0.5 D5/2
      E5/1 G5/1 C6/1 E6/1  D6/1.5 C6/0.5 A5/2  F5/1 A5/1 G5/1 F5/1  D5/1 E5/1 G5/2"
ARP="r/0.5 G4/0.5 C5/0.5 E5/0.5 r/0.5 G4/0.5 C5/0.5 E5/0.5  r/0.5 A4/0.5 C5/0.5 E5/0.5 r/0.5 A4/0.5 C5/0.5 E5/0.5
     r/0.5 A4/0.5 C5/0.5 F5/0.5 r/0.5 A4/0.5 C5/0.5 F5/0.5  r/0.5 B4/0.5 D5/0.5 G5/0.5 r/0.5 B4/0.5 D5/0.5 G5/0.5"
seq pad.wav $BPM soft "$CHORDS $CHORDS"
seq bass.wav $BPM bass "$BASS $BASS"
seq tune.wav $BPM bell "$TUNE $TUNE"
seq arp.wav $BPM pluck "$ARP $ARP $ARP $ARP"
fx pad.wav pad2.wav vol 0.35
fx bass.wav bass2.wav vol 0.55 lowpass 600
fx tune.wav tune2.wav vol 0.5
fx arp.wav arp2.wav vol 0.22 lowpass 3500
loop_master "$RAW" $LEN pad2.wav bass2.wav tune2.wav arp2.wav
