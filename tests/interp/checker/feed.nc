(Feed check: a plunge, a turn at the surface, a move along the axis, a turn with a plunge)
G21 G90 G17
G0 X0 Y0 Z5
G1 Z0 F500
G1 X30 F600
G1 Y20 F400
G1 X50 Z-10 F200
G0 Z5
M30
