# Medium tree: tall.
name tree_m5
anchor 4 16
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
****L****
<***L***>
.<**L**>.
..<*L*>..
....L....
....L....
....L....
....L....
....L....
....L....
....L....
....L....
end

object wo/branch 3 11 1 0
object wo/branch 5 13 -1 0
object wo/branch 3 15 1 0
