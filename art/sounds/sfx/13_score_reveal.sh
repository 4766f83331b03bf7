# A score board turns over: a card "whap" and a light ding.
whoosh a.wav 0.12 600 4000 0.9
bell b.wav 1174.66 0.35 0.6
at b.wav b2.wav 0.09
mix "$RAW" a.wav b2.wav
