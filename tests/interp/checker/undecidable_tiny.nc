(checker self-test: flat_undecidable.nc wrapped by hand, the arc as the tiny arc it is)
G21 G90
G0 X7.6060 Z5.0000 A0.0000
G1 F300 Z-1.0000
G1 X7.6048
G0 Z5.0800
M30
