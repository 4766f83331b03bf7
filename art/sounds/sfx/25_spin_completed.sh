# The roulette stops: a settling two-note "ta-da".
chime t.wav 0.11 0.85 0.7 1046.5 1567.98
fx t.wav "$RAW" reverb 30 40 50
