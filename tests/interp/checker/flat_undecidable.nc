(An arc whose end prints on its start, though it lies 1.2 microns away:)
(the controller cuts a tiny arc, the print reads a full circle)
G21 G90 G90.1 G17
G0 X0 Y7.606 Z5
G1 Z-1 F300
G20
G3 Y0.2994 I0.1 J0.2994
G0 Z0.2
M30
