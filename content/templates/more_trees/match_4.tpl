# Match tree: broad.
name match_4
anchor 4 13
base 4 1

fg L IRONOAK_LUMBER
fg * IRONOAK_LEAVES
fg / IRONOAK_LEAVES_SLOPE flipH
fg \ IRONOAK_LEAVES_SLOPE
fg < IRONOAK_LEAVES_SLOPE flipH flipV
fg > IRONOAK_LEAVES_SLOPE flipV
fg { IRONOAK_LUMBER_SLOPE flipH
fg } IRONOAK_LUMBER_SLOPE

foreground
../***\..
./*****\.
/*******\
***{*}***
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
end

object wo/branch_ironoak 5 9 -1 0
object wo/branch_ironoak 3 11 1 0
object wo/branch_ironoak 5 12 -1 0
