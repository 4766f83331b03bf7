# A playful rattle: soft taps shaken quickly side to side.
pattern a.wav 900 1 "xoxoxoxox." triangle 1800-1200
syn b.wav 0.6 pinknoise -- vol 0.35 sinc 2500-7000 tremolo 15 90 fade h 0.05 0.6 0.3
mix "$RAW" a.wav b.wav
