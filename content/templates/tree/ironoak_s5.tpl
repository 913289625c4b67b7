# Long-armed cliff ironoak: a low trunk reaching far out from the rock on its right.
anchor 7 6
base 7 1

fg L IRONOAK_LUMBER
fg l IRONOAK_LUMBER_SLOPE flipH
fg * IRONOAK_LEAVES
fg / IRONOAK_LEAVES_SLOPE flipH
fg \ IRONOAK_LEAVES_SLOPE
fg < IRONOAK_LEAVES_SLOPE flipH flipV
fg > IRONOAK_LEAVES_SLOPE flipV

foreground
/**\....
****\...
<*L*>...
..LL....
...LLL..
.....LLl
.......L
end
