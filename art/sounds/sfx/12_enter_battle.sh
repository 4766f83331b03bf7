# Into the battle: a slash of air and a bright rising fanfare chord.
whoosh a.wav 0.3 800 7000 0.9
chime b.wav 0.06 0.7 0.8 523.25 659.25 783.99 1046.5
at b.wav b2.wav 0.16
mix t.wav a.wav b2.wav
fx t.wav "$RAW" reverb 35 40 60
