# Match tree (bloodoak when stamped).
name match_1
anchor 2 9
base 2 2

fg L IRONOAK_LUMBER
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
.<LL>.
..LL..
..LL..
..LL..
..LL..
..LL..
end

object wo/branch_ironoak 1 7 1 0
