# Small tree: tall, broad crown.
name tree_s5
anchor 3 10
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
...L...
end

object wo/branch 2 8 1 0
