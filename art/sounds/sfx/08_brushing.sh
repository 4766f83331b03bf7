# Brushing makeup on: three soft strokes of powdery noise.
whoosh a.wav 0.22 2000 8000 0.6
whoosh b.wav 0.22 1800 7500 0.5
whoosh c.wav 0.26 2000 8000 0.6
at b.wav b2.wav 0.22
at c.wav c2.wav 0.44
mix "$RAW" a.wav b2.wav c2.wav
