# Cliff ironoak with a wide crown, leaning out from the rock on its right.
anchor 5 7
base 5 1

fg L IRONOAK_LUMBER
fg l IRONOAK_LUMBER_SLOPE flipH
fg * IRONOAK_LEAVES
fg / IRONOAK_LEAVES_SLOPE flipH
fg \ IRONOAK_LEAVES_SLOPE
fg < IRONOAK_LEAVES_SLOPE flipH flipV
fg > IRONOAK_LEAVES_SLOPE flipV

foreground
./**\.
/****\
******
<*LL*>
..L...
..LL..
...LLl
.....L
end
