# Small tree: two-block trunk, wide crown.
name tree_s2
anchor 2 8
base 2 2

fg L LUMBER
fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE
fg < LEAVES_SLOPE flipH flipV
fg > LEAVES_SLOPE flipV

foreground
./**\.
/****\
******
<*LL*>
.<LL>.
..LL..
..LL..
..LL..
..LL..
end

object wo/branch 4 6 -1 0
