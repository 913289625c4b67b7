# Medium tree.
name tree_m1
anchor 3 12
base 3 2

fg L LUMBER
fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE
fg < LEAVES_SLOPE flipH flipV
fg > LEAVES_SLOPE flipV

foreground
../**\..
./****\.
/******\
********
<**LL**>
.<*LL*>.
..<LL>..
...LL...
...LL...
...LL...
...LL...
...LL...
...LL...
end

object wo/branch 2 9 1 0
object wo/branch 5 11 -1 0
