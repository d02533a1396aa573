(Cycle words carried to continuation lines)
G21 G90 G17 F200
G0 X0 Y0 Z15
G81 X5 Y5 Z-2 R3
    X15 R1
    Y15 Z-4
X25 Y25
G80
G0 Z15
M30
