# Picking a piece up: a light upward "bloop".
syn a.wav 0.13 sine 480-1150 -- fade q 0.004 0.13 0.08
syn b.wav 0.1 triangle 960-2300 -- fade q 0.003 0.1 0.08 vol 0.18
mix "$RAW" a.wav b.wav
