# Match tree.
name match_3
anchor 3 12
base 3 2

fg L IRONOAK_LUMBER
fg * IRONOAK_LEAVES
fg / IRONOAK_LEAVES_SLOPE flipH
fg \ IRONOAK_LEAVES_SLOPE
fg < IRONOAK_LEAVES_SLOPE flipH flipV
fg > IRONOAK_LEAVES_SLOPE flipV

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

object wo/branch_ironoak 2 9 1 0
object wo/branch_ironoak 5 11 -1 0
