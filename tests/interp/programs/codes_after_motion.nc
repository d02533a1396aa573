(Words and modes written after another code on the line:)
(the controller reads the whole line before it moves.)
G21 G90 G17
G0 X0 Y0 Z0
(a plane set after the arc's words)
G2 Y2 Z0 J1 K0 G19 F100
G17
G0 X10 Y0 Z0
G90.1
(centres measured from the start, set after them)
G2 X12 Y0 I1 J0 G91.1
G90.1
G0 X0 Y0
(a dwell between the move's words)
G1 X5 F100 G4 P0.5 Y3
(the distance mode after a helix's words)
G0 X0 Y0
G02 Z1 R1 G90 Y1
(G92's words after a units code)
G20
G92 G21 X1
G0 X3 Y3
G1 X0 Y0 G94 Z-1 F200
M2
