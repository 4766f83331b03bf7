# The hand glides: a short airy whoosh, low and gentle.
whoosh "$RAW" 0.26 250 2200 0.8
