# The photo sticks onto the scene: a soft paper "thup" and a twinkle.
syn a.wav 0.1 sine 180-70 -- fade l 0.004 0.1 0.09 vol 0.4
syn n.wav 0.05 pinknoise -- vol 0.3 sinc 300-2000 fade l 0.001 0.05 0.045
chime c.wav 0.06 0.8 0.4 1567.98 2093.0
at c.wav c2.wav 0.08
mix "$RAW" a.wav n.wav c2.wav
