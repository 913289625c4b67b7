# Blessing station: a graystone obelisk between two braziers on a plinth.
anchor 2 3
base 0 5

fg G GRAYSTONE_FLOOR
fg D GRAYSTONE_DECORATIVE

foreground
.....
.....
.....
DGGGD
end

object wo/brazier 0 2
object wo/graystone_obelisk_2 2 2
object wo/brazier 4 2
