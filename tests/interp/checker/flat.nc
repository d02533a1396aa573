(A straight edge, a quarter arc round a corner, another edge, a dwell)
G21 G90 G90.1 G17
G0 X0 Y0 Z5
G1 Z-1 F300
G1 X10
G3 X20 Y10 I10 J10
G1 Y20
G0 Z5
G4 P1
M30
