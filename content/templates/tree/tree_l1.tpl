# Large tree.
name tree_l1
anchor 5 17
base 5 1

fg L LUMBER
fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE
fg < LEAVES_SLOPE flipH flipV
fg > LEAVES_SLOPE flipV
fg { LUMBER_SLOPE flipH
fg } LUMBER_SLOPE

foreground
.../***\...
../*****\..
./*******\.
/*********\
***{***}***
****{*}****
<****L****>
.<***L***>.
..<**L**>..
...<*L*>...
.....L.....
.....L.....
.....L.....
.....L.....
.....L.....
.....L.....
.....L.....
.....L.....
end

object wo/branch 4 13 1 0
object wo/branch 6 15 -1 0
