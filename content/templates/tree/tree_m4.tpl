# Medium tree: broad.
name tree_m4
anchor 5 14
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
./*******\.
/*********\
***********
****{*}****
<****L****>
.<***L***>.
...<*L*>...
.....L.....
.....L.....
.....L.....
.....L.....
.....L.....
.....L.....
.....L.....
end

object wo/branch 4 11 1 0
object wo/branch 6 12 -1 0
