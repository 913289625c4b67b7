# Medium tree: round crown on a slim trunk.
name tree_m2
anchor 4 13
base 4 1

fg L LUMBER
fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE
fg < LEAVES_SLOPE flipH flipV
fg > LEAVES_SLOPE flipV

foreground
../***\..
./*****\.
/*******\
*********
*********
<***L***>
.<**L**>.
..<*L*>..
....L....
....L....
....L....
....L....
....L....
....L....
end

object wo/branch 5 10 -1 0
object wo/branch 3 12 1 0
