# Lipstick cap on: a gentle downward "tuck" and a small click.
syn a.wav 0.08 sine 700-260 -- fade q 0.003 0.08 0.06
syn b.wav 0.025 whitenoise -- vol 0.45 sinc 2500-7000 fade l 0.001 0.025 0.024
at b.wav b2.wav 0.06
mix "$RAW" a.wav b2.wav
