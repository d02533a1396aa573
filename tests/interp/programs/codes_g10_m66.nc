(Work offset set in the program, and a wait on an input)
G21 G90 G90.1 G17
G10 L2 P1 X0 Y0 Z0
G54
S10000 M3
G0 X0 Y0 Z5
M66 P0 L3 Q5
G1 Z-1 F200
G1 X20 F500
G1 Y10
G1 X0
G1 Y0
G0 Z5
M5
M30
