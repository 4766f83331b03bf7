# Dipping the brush in powder: a soft "plip" with a puff.
syn a.wav 0.1 sine 950-320 -- fade q 0.002 0.1 0.08
syn b.wav 0.18 pinknoise -- vol 0.3 sinc 1500-6000 fade h 0.03 0.18 0.14
mix "$RAW" a.wav b.wav
