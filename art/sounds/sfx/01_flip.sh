# Page flip: a papery swish that brightens as the page turns, then a soft landing.
whoosh a.wav 0.22 900 5000 0.9
syn b.wav 0.05 pinknoise -- vol 0.5 sinc 300-2500 fade l 0.002 0.05 0.045
at b.wav b2.wav 0.18
mix "$RAW" a.wav b2.wav
