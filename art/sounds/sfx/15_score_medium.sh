# Score 8: two rising notes.
chime "$RAW" 0.09 0.85 0.5 783.99 1046.5
