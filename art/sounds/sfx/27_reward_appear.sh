# A reward pops up: a bright little fanfare with glitter.
chime a.wav 0.08 0.75 0.8 523.25 783.99 1046.5 1318.51 1567.98
syn b.wav 0.6 whitenoise -- vol 0.1 sinc 7000-12000 tremolo 20 80 fade h 0.03 0.6 0.45
at b.wav b2.wav 0.25
mix t.wav a.wav b2.wav
fx t.wav "$RAW" reverb 35 40 60
