(A 10 degree turn with 0.0002 mm of the other axis: LinuxCNC would run)
(it in inverse time at its least rate of 0.1 mm/min over that 0.0002 mm,)
(50 times too fast. On a 20 mm radius 10 degrees is 3.49066 mm of Y.)
G21 G90 G17
G0 X0 Y0 Z5
G1 Z-0.5 F100
G1 X0.0002 Y3.49066 F100
G1 X0.0002 Y4.49066 F0.5
G1 X5 Y10 F300
G1 X5.0001 Y10
(0.02 mm at 6000 mm/min: an inverse-time F of 300,000, past Haas's 9999.99)
G1 X5.02 Y10 F6000
G1 X6 Y10 F300
G0 Z5
M2
