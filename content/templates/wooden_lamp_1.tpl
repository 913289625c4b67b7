# Wooden lamp: a beam post with an arm, a lantern hanging from it. Stands on
# the first open row above the ground, its anchor at the post's foot.
anchor 0 3

fg B WOOD_BEAM
fg L WOOD_PLANKS

foreground
LL
B.
B.
B.
end

object wo/hanging_lantern 1 1
