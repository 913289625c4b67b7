# Large tree: tall crown.
name tree_l3
anchor 6 21
base 6 1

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
./*********\.
.***********.
/***********\
****{***}****
*****{*}*****
******L******
<*****L*****>
.*****L*****.
.<****L****>.
..<***L***>..
....<*L*>....
......L......
......L......
......L......
......L......
......L......
......L......
......L......
......L......
......L......
end

object wo/branch 5 16 1 0
object wo/branch 7 18 -1 0
