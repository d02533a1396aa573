(Words separated by tabs, as some CAM posts write them)
G21	G90	G90.1	G17
	S10000	M3
	G0	X0	Y0	Z5
	G1	Z-1	F200	(plunge)
	G1	X20	F500
	G3	X25	Y5	I20	J5
	G1	Y15	(side)
	G3	X20	Y20	I20	J15
	G1	X0
		G1	Y0
	G0	Z5		(retract)
M5
M30
