(Arcs in the XZ and YZ planes, then a circle cut twice round)
G21 G90 G91.1 G17
G0 X0 Y0 Z5
G1 Z0 F300
G18 G2 X10 Z-10 I10 K0
G19 G3 Y10 Z0 J0 K10
G17 G2 X10 Y10 I0 J5 P2
G0 Z5
M30
