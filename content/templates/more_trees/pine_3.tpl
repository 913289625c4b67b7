# Pine: four tiers.
name pine_3
anchor 4 19
base 4 1

fg L LUMBER
fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE
fg < LEAVES_SLOPE flipH flipV
fg > LEAVES_SLOPE flipV

foreground
....*....
.../*\...
...***...
../***\..
...***...
../***\..
./*****\.
..*****..
./*****\.
/*******\
.*******.
/***L***\
<***L***>
....L....
....L....
....L....
....L....
....L....
....L....
....L....
end

object wo/branch 3 15 1 0
object wo/branch 5 17 -1 0
