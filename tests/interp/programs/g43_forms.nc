(Tool length offset as different posts write it: two operations, one tool)
G0 G17 G21 G40 G49 G90 G90.1
T1 M6
G43 Z25. H1
S10000 M3
G0 X0 Y0
G1 Z-1 F200
G1 X15 F500
G1 Y10
G0 Z25.
(second operation restates the offset)
N4 G43H1  Z2. M8
G0 X5 Y5
G1 Z-0.5 F200
G1 X10 F500
G0 Z25.
M9
M5
M30
