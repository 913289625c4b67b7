# Match tree: the largest.
name match_6
anchor 5 17
base 5 2

fg L IRONOAK_LUMBER
fg * IRONOAK_LEAVES
fg / IRONOAK_LEAVES_SLOPE flipH
fg \ IRONOAK_LEAVES_SLOPE
fg < IRONOAK_LEAVES_SLOPE flipH flipV
fg > IRONOAK_LEAVES_SLOPE flipV
fg { IRONOAK_LUMBER_SLOPE flipH
fg } IRONOAK_LUMBER_SLOPE

foreground
.../****\...
../******\..
./********\.
/**********\
***{****}***
****{**}****
<****LL****>
.<***LL***>.
..<**LL**>..
...<*LL*>...
.....LL.....
.....LL.....
.....LL.....
.....LL.....
.....LL.....
.....LL.....
.....LL.....
.....LL.....
end

object wo/branch_ironoak 7 12 -1 0
object wo/branch_ironoak 4 14 1 0
object wo/branch_ironoak 7 16 -1 0
