# Camera shutter: two soft clicks and a tiny wind-on whirr.
syn a.wav 0.03 whitenoise -- sinc 1500-6000 fade l 0.001 0.03 0.028
syn b.wav 0.04 whitenoise -- vol 0.8 sinc 1000-5000 fade l 0.001 0.04 0.035
syn c.wav 0.18 square 95 -- vol 0.12 lowpass 900 fade h 0.03 0.18 0.08
at b.wav b2.wav 0.07
at c.wav c2.wav 0.1
mix "$RAW" a.wav b2.wav c2.wav
