# Stump: broad and tall.
name stump_5
anchor 1 2
base 0 3

fg L LUMBER
fg { LUMBER_SLOPE flipH
fg } LUMBER_SLOPE

foreground
.L}
{LL
LLL
end
