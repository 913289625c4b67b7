# Match tree.
name match_2
anchor 3 11
base 3 1

fg L IRONOAK_LUMBER
fg * IRONOAK_LEAVES
fg / IRONOAK_LEAVES_SLOPE flipH
fg \ IRONOAK_LEAVES_SLOPE
fg < IRONOAK_LEAVES_SLOPE flipH flipV
fg > IRONOAK_LEAVES_SLOPE flipV

foreground
../*\..
/*****\
*******
*******
<**L**>
..<L>..
...L...
...L...
...L...
...L...
...L...
...L...
end

object wo/branch_ironoak 4 8 -1 0
object wo/branch_ironoak 2 10 1 0
