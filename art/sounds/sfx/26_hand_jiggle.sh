# The hand jiggles the photo: a springy wobble.
seq "$RAW" 1200 tri "G5/1 B5/1 G5/1 B5/1 G5/1 A5/1 G5/2"
