# Match tree: tall.
name match_5
anchor 4 15
base 4 2

fg L IRONOAK_LUMBER
fg * IRONOAK_LEAVES
fg / IRONOAK_LEAVES_SLOPE flipH
fg \ IRONOAK_LEAVES_SLOPE
fg < IRONOAK_LEAVES_SLOPE flipH flipV
fg > IRONOAK_LEAVES_SLOPE flipV
fg { IRONOAK_LUMBER_SLOPE flipH
fg } IRONOAK_LUMBER_SLOPE

foreground
.../**\...
./******\.
.********.
/********\
***{**}***
<***LL***>
.***LL***.
.<**LL**>.
...<LL>...
....LL....
....LL....
....LL....
....LL....
....LL....
....LL....
....LL....
end

object wo/branch_ironoak 3 11 1 0
object wo/branch_ironoak 6 13 -1 0
