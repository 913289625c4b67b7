# Stump: three wide.
name stump_3
anchor 1 1
base 0 3

fg L LUMBER
fg { LUMBER_SLOPE flipH
fg } LUMBER_SLOPE

foreground
{L}
LLL
end
