# Stunted cliff ironoak: a short trunk out of the rock on its right, a low crown.
anchor 3 5
base 3 1

fg L IRONOAK_LUMBER
fg l IRONOAK_LUMBER_SLOPE flipH
fg * IRONOAK_LEAVES
fg / IRONOAK_LEAVES_SLOPE flipH
fg \ IRONOAK_LEAVES_SLOPE
fg < IRONOAK_LEAVES_SLOPE flipH flipV
fg > IRONOAK_LEAVES_SLOPE flipV

foreground
/*\.
***\
<L*>
.LL.
..Ll
...L
end
