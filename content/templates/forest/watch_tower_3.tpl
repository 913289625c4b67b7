# Watch tower: a tall two-storey lookout, a ladder to each floor, a crate on
# the lower floor and a lantern under the roof.
anchor 4 14
base 0 9

fg / WOOD_PLANKS_SLOPE flipH
fg \ WOOD_PLANKS_SLOPE
fg P WOOD_PLANKS
fg S WOOD_SLOT
fg B WOOD_BEAM
fg H LADDER
fg R WOOD_RAILING
fg F STONE_BRICK

foreground
./PPPPP\.
..B...B..
.RB...BR.
SSSSSHSSS
..B..HB..
..B..HB..
..B..HB..
SHSSSSSSS
.HB...B..
.HB...B..
.HB...B..
.HB...B..
.HB...B..
.HB...B..
FFFFFFFFF
end

object wo/hanging_lantern 4 1
object wo/crates 3 6
