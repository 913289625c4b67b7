# Large tree: wide.
name tree_l4
anchor 6 20
base 6 2

fg L LUMBER
fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE
fg < LEAVES_SLOPE flipH flipV
fg > LEAVES_SLOPE flipV
fg { LUMBER_SLOPE flipH
fg } LUMBER_SLOPE

foreground
..../****\....
../********\..
./**********\.
/**{******}**\
****{****}****
*****{**}*****
******LL******
<*****LL*****>
.<****LL****>.
..<***LL***>..
....<*LL*>....
......LL......
......LL......
......LL......
......LL......
......LL......
......LL......
......LL......
......LL......
......LL......
......LL......
end

object wo/branch 5 14 1 0
object wo/branch 8 17 -1 0
object wo/branch 5 19 1 0
