# Blessing station: a small wooden shrine, an altar stone with a candle
# under a plank roof on two posts.
anchor 2 3
base 0 5

fg / WOOD_PLANKS_SLOPE flipH
fg \ WOOD_PLANKS_SLOPE
fg P WOOD_PLANKS
fg B WOOD_BEAM
fg A ALTAR
fg G GRAYSTONE_FLOOR

foreground
/PPP\
.B.B.
.BAB.
GGGGG
end

object wo/candle 2 1
