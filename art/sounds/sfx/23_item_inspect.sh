# Soft rounded "pop": a quick sine drop with a bubbly overtone.
syn a.wav 0.09 sine 950-520 -- fade q 0.002 0.09 0.07
syn b.wav 0.06 sine 1900-1300 -- fade q 0.001 0.06 0.05 vol 0.25
mix "$RAW" a.wav b.wav
