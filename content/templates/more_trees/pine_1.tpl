# Pine: two tiers.
name pine_1
anchor 2 11
base 2 1

fg L LUMBER
fg * LEAVES
fg / LEAVES_SLOPE flipH
fg \ LEAVES_SLOPE
fg < LEAVES_SLOPE flipH flipV
fg > LEAVES_SLOPE flipV

foreground
..*..
./*\.
.***.
/***\
.***.
/*L*\
<*L*>
..L..
..L..
..L..
..L..
..L..
end

object wo/branch 1 9 1 0
