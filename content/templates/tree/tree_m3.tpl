# Medium tree: high crown.
name tree_m3
anchor 4 15
base 4 2

fg L LUMBER
fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE
fg < LEAVES_SLOPE flipH flipV
fg > LEAVES_SLOPE flipV
fg { LUMBER_SLOPE flipH
fg } LUMBER_SLOPE

foreground
.../**\...
./******\.
/********\
**********
***{**}***
<***LL***>
.<**LL**>.
...<LL>...
....LL....
....LL....
....LL....
....LL....
....LL....
....LL....
....LL....
....LL....
end

object wo/branch 3 10 1 0
object wo/branch 6 12 -1 0
object wo/branch 3 14 1 0
