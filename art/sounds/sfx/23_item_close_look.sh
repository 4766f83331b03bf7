# Looking closer: a curious upward glide with a soft shimmer.
syn a.wav 0.3 sine 520-1040 -- fade h 0.03 0.3 0.2 tremolo 14 30
bell b.wav 2093.0 0.3 0.3
at b.wav b2.wav 0.12
mix "$RAW" a.wav b2.wav
