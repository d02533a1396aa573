(Direction check: a letter F 10 mm tall, cut 0.2 mm deep into a surface at Z 0)
(Wrap Y onto the rotary with the surface at Z 0 and the centreline at minus)
(the part's radius. Seen from above, +X to the right, the F must read upright.)
G21 G90 G17
G0 Z2
G0 X0 Y-5
G1 Z-0.2 F100
G1 Y5 F300
G1 X6
G0 Z2
G0 X0 Y0
G1 Z-0.2 F100
G1 X4 F300
G0 Z2
M2
