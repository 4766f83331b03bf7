# Lipstick cap off: a soft suction "pop" upwards.
syn a.wav 0.1 sine 260-720 -- fade q 0.01 0.1 0.05
syn b.wav 0.03 whitenoise -- vol 0.3 sinc 2000-6000 fade l 0.001 0.03 0.028
at b.wav b2.wav 0.07
mix "$RAW" a.wav b2.wav
