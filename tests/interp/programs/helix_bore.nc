(Helical bore, 12 mm across, 2 mm deep, 1 mm a turn)
G21 G90 G90.1 G17
S14000 M3
G0 X20 Y15 Z5
G0 X26 Z1
G1 Z0 F200
G2 X26 Y15 I20 J15 Z-1 F300
G2 X26 Y15 I20 J15 Z-2
G2 X26 Y15 I20 J15
(half-turn helix out of the bore wall)
G3 X14 Y15 I20 J15 Z-1.5
G1 X20
G0 Z5
M5
M30
