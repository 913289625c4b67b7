# Ironoak: tall and broad.
name ironoak_m3
anchor 5 15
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
/**{****}**\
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
end

object wo/branch_ironoak 4 11 1 0
object wo/branch_ironoak 7 13 -1 0
object wo/branch_ironoak 4 14 1 0
