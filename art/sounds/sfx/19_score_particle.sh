# A score flies to its tag: a tiny bright blip.
syn a.wav 0.09 sine 1400-2600 -- fade q 0.002 0.09 0.07
syn b.wav 0.07 triangle 2800-5200 -- fade q 0.002 0.07 0.06 vol 0.12
mix "$RAW" a.wav b.wav
