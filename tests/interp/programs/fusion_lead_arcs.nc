%
(2D Contour and two slots with vertical lead-in and lead-out arcs)
(T1  D=6. CR=0. - ZMIN=-1. - flat end mill)
G90 G94 G91.1 G40 G49 G17
G21
(2D Contour1)
T1 M6
S10000 M3
G43 H1
G0 X0. Y-9.
G0 Z15.
G1 Z5. F1000.
G1 Z0.
G19 G3 Y-8. Z-1. J1. K0. F500.
G17 G1 Y0. F800.
G1 X27.
G3 X30. Y3. I0. J3.
G1 Y20.
G1 X0.
G1 Y-1.
G19 G2 Y-2. Z0. J0. K1. F500.
G17
G0 Z15.
(2D Contour2)
G0 X10. Y10.
G1 Z2. F1000.
G18 G2 X12. Z0. I2. K0. F400.
G1 X18.
G2 X20. Z2. I0. K2.
G0 Z15.
G0 Y14.
G1 Z2. F1000.
G3 X18. Z0. I-2. K0. F400.
G1 X12.
G3 X10. Z2. I0. K2.
G17
G0 Z15.
M5
M30
%
