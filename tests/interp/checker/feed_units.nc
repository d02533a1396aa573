(checker self-test: feed.nc wrapped by hand, X onto A, 1 mm a degree at Z0; F as written, G94)
(LinuxCNC takes F as mm/min of X and Z when they move, as degrees/min when only A turns:)
(0.01 + 0.05 + 0.05 + 0.05 min, while the feeds call for 0.01 + 0.05 + 0.05 + 20.819897 / 200 min:)
(tip speed 0.21409949 / 0.16 = 1.3381 x programmed)
G21 G90
G0 X0.0000 Z5.0000 A0.0000
G1 Z0.0000 F500
G1 A30.0000 F600
G1 X20.0000 F400
G1 Z-10.0000 A50.0000 F200
G0 Z5.0000
M30
