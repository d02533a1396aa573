(Comments between an arc's G word and its words)
G21 G90 G90.1 G17
S12000 M3
G0 X0 Y0 Z5
G1 Z-1 F200
G1 X10 F500
G2 (sweep) X20 Y0 I15 J0
G3 (back up) X30 Y0 I25 J0
G1 X40 (end of wave)
G2 X40 (full circle) Y0 I45 J0
G0 Z5
M5
M30
