# Coin: the classic two-step chime, B5 then E6.
chime "$RAW" 0.07 0.9 0.45 987.77 1318.51
