# Stump: two wide, cut aslant.
name stump_2
anchor 0 1
base 0 2

fg L LUMBER
fg } LUMBER_SLOPE

foreground
L}
LL
end
