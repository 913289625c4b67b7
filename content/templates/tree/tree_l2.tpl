# Large tree: two-block trunk.
name tree_l2
anchor 5 19
base 5 2

fg L LUMBER
fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE
fg < LEAVES_SLOPE flipH flipV
fg > LEAVES_SLOPE flipV
fg { LUMBER_SLOPE flipH
fg } LUMBER_SLOPE

foreground
..../**\....
../******\..
./********\.
/**********\
***{****}***
****{**}****
*****LL*****
<****LL****>
.<***LL***>.
..<**LL**>..
....<LL>....
.....LL.....
.....LL.....
.....LL.....
.....LL.....
.....LL.....
.....LL.....
.....LL.....
.....LL.....
.....LL.....
end

object wo/branch 7 14 -1 0
object wo/branch 4 16 1 0
object wo/branch 7 18 -1 0
