# Confetti: a soft party pop, then a flutter of tiny paper ticks.
syn a.wav 0.08 sine 320-90 -- fade l 0.004 0.08 0.075 vol 0.35
syn n.wav 0.06 pinknoise -- vol 0.3 sinc 400-3000 fade l 0.001 0.06 0.055
pattern c.wav 900 1 "..xo.x.oxo..x.o.x..o" whitenoise
fx c.wav c2.wav vol 0.6 sinc 3000-9000
mix "$RAW" a.wav n.wav c2.wav
