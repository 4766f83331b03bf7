# Score 6 or so: one friendly ding.
bell "$RAW" 783.99 0.5
