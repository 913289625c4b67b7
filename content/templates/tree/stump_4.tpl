# Stump: tall and narrow.
name stump_4
anchor 0 2
base 0 2

fg L LUMBER
fg { LUMBER_SLOPE flipH
fg } LUMBER_SLOPE

foreground
{}
LL
LL
end
