# Large tree: tallest of the group.
name tree_l6
anchor 6 24
base 5 3

fg L LUMBER
fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE
fg < LEAVES_SLOPE flipH flipV
fg > LEAVES_SLOPE flipV
fg { LUMBER_SLOPE flipH
fg } LUMBER_SLOPE

foreground
..../***\....
../*******\..
..*********..
./*********\.
/***********\
*************
***{*****}***
****{***}****
*****LLL*****
<****LLL****>
.<***LLL***>.
..***LLL***..
..<**LLL**>..
....<LLL>....
.....LLL.....
.....LLL.....
.....LLL.....
.....LLL.....
.....LLL.....
.....LLL.....
.....LLL.....
.....LLL.....
.....LLL.....
.....LLL.....
.....LLL.....
end

object wo/branch 4 17 1 0
object wo/branch 8 20 -1 0
object wo/branch 4 23 1 0
