(Slot with round ends, then a full circle round a boss)
(Arc centres relative to the arc start)
G21 G90 G91.1 G17
S10000 M3
G0 Z5
G0 X10 Y10
G1 Z-0.5 F150
G1 X30 F500
G3 X30 Y20 I0 J5
G1 X10
G3 X10 Y10 I0 J-5
G0 Z5
G0 X45 Y15
G1 Z-0.5 F150
G2 X45 Y15 I5 J0 F400
G0 Z5
M5
M30
