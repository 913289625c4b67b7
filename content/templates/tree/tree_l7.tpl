# Large tree: slender.
name tree_l7
anchor 5 23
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
.*********.
/*********\
***********
***{***}***
****{*}****
*****L*****
<****L****>
.****L****.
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
.....L.....
.....L.....
end

object wo/branch 6 17 -1 0
object wo/branch 4 19 1 0
object wo/branch 6 22 -1 0
