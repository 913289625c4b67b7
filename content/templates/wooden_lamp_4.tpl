# Wooden lamp with a sign: a lantern on one end of the arm, a wooden sign
# hung on the other.
anchor 1 3

fg B WOOD_BEAM
fg L WOOD_PLANKS

foreground
LLL.
.B..
.B..
.B..
end

object wo/hanging_lantern 0 1
object wo/sign_wooden 3 0 -1 0
