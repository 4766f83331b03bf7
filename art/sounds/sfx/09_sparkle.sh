# Sparkle: a quick glittering run of high bells with a shimmer.
chime a.wav 0.045 0.5 0.35 2093.0 2637.02 3135.96 4186.01
syn b.wav 0.35 whitenoise -- vol 0.12 sinc 7000-12000 tremolo 22 80 fade h 0.02 0.35 0.3
mix t.wav a.wav b.wav
fx t.wav "$RAW" reverb 30 40 50
