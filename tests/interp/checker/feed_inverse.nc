(checker self-test: feed.nc wrapped by hand, X onto A, centreline at Z-57.29578: 1 mm a degree at Z0)
(G93: F = feed / tool tip length; the tip runs at radius r = Z + 57.29578)
G21 G90
G0 X0.0000 Z5.0000 A0.0000
G93
(r 62.3 to 57.3, 5 mm at 500 mm/min: 0.01 min)
G1 Z0.0000 F100
(30 degrees at r 57.29578: 30 mm at 600 mm/min: 0.05 min)
G1 A30.0000 F20
(20 mm along the axis at 400 mm/min: 0.05 min)
G1 X20.0000 F20
(20 degrees while r goes 57.29578 to 47.29578: u = r * 0.3490659 rad runs 20 to 16.509341,)
(length = [G[16.509341] - G[20]] / [-10 * 0.3490659], G[u] = [u sqrt[100 + u^2] + 100 asinh[u / 10]] / 2)
(= 20.819897 mm at 200 mm/min: 0.10409949 min)
G1 Z-10.0000 A50.0000 F9.606195
G0 Z5.0000
G94
M30
