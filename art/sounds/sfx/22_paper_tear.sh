# Tearing a paper doll free: a crackly rip that runs and fades.
syn a.wav 0.45 brownnoise -- vol 0.9 sinc 1200-6000 tremolo 38 95 fade q 0.01 0.45 0.2
syn b.wav 0.45 whitenoise -- vol 0.3 sinc 4000-9000 tremolo 61 90 fade q 0.01 0.45 0.3
mix "$RAW" a.wav b.wav
