# A new chapter opens: a harp-like glissando up the pentatonic scale, ending on a bell.
seq a.wav 600 pluck "C5/1 D5/1 E5/1 G5/1 A5/1 C6/1 D6/1 E6/1 G6/1 r/6"
bell b.wav 2093.0 0.7 0.6
at b.wav b2.wav 0.9
mix t.wav a.wav b2.wav
fx t.wav "$RAW" reverb 40 40 70
