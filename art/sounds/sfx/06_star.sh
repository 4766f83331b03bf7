# Kept for the numbering: the game plays the star clips for this index.
chime "$RAW" 0.06 0.8 0.5 1567.98 2093.0
