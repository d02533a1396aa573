(Blanks between a letter and its number)
G21 G90 G90.1 G17
S 10000 M3
G0 X  0.0238 Y  0.0918
G0 Z  5.
G1 Z -0.5 F 150
G 1 X5 F400
G1 X  12.5 Y  4.25
G 3 X 16.5 Y 8.25 I 12.5 J 8.25
G1 Y 14
G1 X - 1.5
G1 Y - 0.75
G0 Z 5.
M5
M30
