(flat.nc with M codes LinuxCNC does not know: a part counter M31, a 3D-printer fan M107)
G21 G90 G90.1 G17
M31
G0 X0 Y0 Z5
G1 Z-1 F300
G1 X10
G3 X20 Y10 I10 J10
G1 Y20
G0 Z5 M107 (fan off, M107)
G4 P1
M30
