%
(Outside profile of a 40 x 30 plate with 5 mm corner radii)
(Arc centres as absolute coordinates)
G21 G90 G90.1 G17 G94
S12000 M3
G0 Z10
G0 X5 Y-3
G0 Z2
G1 Z-1 F200
G1 Y0 F600
G1 X35
G3 X40 Y5 I35 J5
G1 Y25
G3 X35 Y30 I35 J25
G1 X5
G3 X0 Y25 I5 J25
G1 Y5
G3 X5 Y0 I5 J5
(relief notch on the bottom edge)
G1 X15
G2 X20 Y5 I20 J0
G2 X25 Y0 I20 J0
G1 X30
G0 Z10
M5
M30
%
