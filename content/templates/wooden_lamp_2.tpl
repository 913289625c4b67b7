# Wooden lamp: a tall post with a crossbar, a lantern at each end.
anchor 1 4

fg B WOOD_BEAM
fg L WOOD_PLANKS

foreground
LLL
.B.
.B.
.B.
.B.
end

object wo/hanging_lantern 0 1
object wo/hanging_lantern 2 1
