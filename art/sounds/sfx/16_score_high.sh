# Score 10: a happy arpeggio with a sparkle on top.
chime a.wav 0.075 0.8 0.6 1046.5 1318.51 1567.98 2093.0
syn b.wav 0.4 whitenoise -- vol 0.1 sinc 7000-12000 tremolo 20 80 fade h 0.02 0.4 0.3
at b.wav b2.wav 0.2
mix t.wav a.wav b2.wav
fx t.wav "$RAW" reverb 30 40 50
