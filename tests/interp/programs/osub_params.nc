(Bolt circle drilled by a subroutine with parameters)
G21 G90 G17
#<_depth> = -2
#<_safe> = 5
#1 = 0
o100 sub
  G0 X#1 Y#2
  G1 Z#<_depth> F150
  G0 Z#<_safe>
o100 endsub
S9000 M3
G0 Z#<_safe>
o101 while [#1 LT 4]
  o100 call [20 + 10 * COS[#1 * 90]] [20 + 10 * SIN[#1 * 90]]
  #1 = [#1 + 1]
o101 endwhile
M5
M30
