# One tick of the name roulette (played every 0.075 s): very short and round.
syn "$RAW" 0.045 triangle 1500-1100 -- fade l 0.001 0.045 0.04
