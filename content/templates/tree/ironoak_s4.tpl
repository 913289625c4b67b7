# Tall cliff ironoak: the trunk climbs out from the rock on its right before it leans away.
anchor 6 8
base 6 1

fg L IRONOAK_LUMBER
fg l IRONOAK_LUMBER_SLOPE flipH
fg * IRONOAK_LEAVES
fg / IRONOAK_LEAVES_SLOPE flipH
fg \ IRONOAK_LEAVES_SLOPE
fg < IRONOAK_LEAVES_SLOPE flipH flipV
fg > IRONOAK_LEAVES_SLOPE flipV

foreground
..//\..
./****\
/*****>
<**L*>.
.<*L>..
...L...
...LL..
....LLl
......L
end
