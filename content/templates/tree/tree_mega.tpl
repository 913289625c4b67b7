# Mega tree: a three-block trunk under a layered crown.
name tree_mega
anchor 8 29
base 7 3

fg L LUMBER
fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE
fg < LEAVES_SLOPE flipH flipV
fg > LEAVES_SLOPE flipV
fg { LUMBER_SLOPE flipH
fg } LUMBER_SLOPE

foreground
....../***\......
..../*******\....
../***********\..
..*************..
./*************\.
.**{*********}**.
.***{*******}***.
.****{*****}****.
.*****{***}*****.
.<*****LLL*****>.
..*****LLL*****..
..*****LLL*****..
./*****LLL*****\.
/******LLL******\
*******LLL*******
*******LLL*******
<******LLL******>
.<*****LLL*****>.
...<***LLL***>...
.......LLL.......
.......LLL.......
.......LLL.......
.......LLL.......
.......LLL.......
.......LLL.......
.......LLL.......
.......LLL.......
.......LLL.......
.......LLL.......
.......LLL.......
end

object wo/branch 6 20 1 0
object wo/branch 10 22 -1 0
object wo/branch 6 25 1 0
object wo/branch 10 27 -1 0
