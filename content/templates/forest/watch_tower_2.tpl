# Watch tower: a narrow lookout on two beams, the ladder up its side.
anchor 2 9
base 0 5

fg / WOOD_PLANKS_SLOPE flipH
fg \ WOOD_PLANKS_SLOPE
fg P WOOD_PLANKS
fg S WOOD_SLOT
fg B WOOD_BEAM
fg H LADDER
fg F STONE_BRICK

foreground
./PP\
.B..B
.B..B
HSSSS
HB..B
HB..B
HB..B
HB..B
HB..B
FFFFF
end

object wo/hanging_lantern 2 1
