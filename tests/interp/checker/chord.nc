(checker self-test: flat.nc wrapped by hand, X onto A, 1 mm a degree)
G21 G90
G0 X0.0000 Z5.0000 A0.0000
G1 F300 Z-1.0000
G1 A10.0000
G1 X10.0000 A20.0000
G1 X20.0000
G0 Z5.0000
G4 P1
M30
