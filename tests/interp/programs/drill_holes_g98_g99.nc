(Radial holes in a flat pattern: drill, spot with dwell, peck, ream)
G21 G90 G17 G94
T3 M6
G0 G43 H3 Z25
S2400 M3
G0 X10 Y5
G0 Z10
(Centre drill, back to the start height between holes)
G98 G82 X10 Y5 Z-1.5 R2 P0.3 F120
X30
X50 Y15
G80
(Drill through with pecks, returning to R)
G0 Z5
G99 G83 X10 Y5 Z-12 R2 Q3 F150
X30
X50 Y15
G80
(Chip-breaking pecks)
G0 Z5
G98 G73 X10 Y25 Z-8 R1 Q2.5 F150
X30
G80
(Ream in and out, with a dwell at the bottom on the last hole)
G0 Z5
G99 G85 X10 Y5 Z-10 R2 F80
G89 X30 Z-10 R2 P0.5
G80
G0 Z25
M5
M30
