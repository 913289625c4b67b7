# Small tree: broad crown.
name tree_s3
anchor 3 9
base 3 1

fg L LUMBER
fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE
fg < LEAVES_SLOPE flipH flipV
fg > LEAVES_SLOPE flipV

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
end

object wo/branch 2 7 1 0
object wo/branch 4 8 -1 0
