# Star twinkle 1: two pentatonic bells and a breath of shimmer.
chime a.wav 0.07 0.8 0.55 1046.5 1567.98
syn b.wav 0.35 whitenoise -- vol 0.08 sinc 8000-12000 tremolo 21 80 fade h 0.02 0.35 0.3
mix t.wav a.wav b.wav
fx t.wav "$RAW" reverb 30 40 50
