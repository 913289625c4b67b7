# Watch tower: a lookout on four beams under a plank roof, a ladder up
# through the floor, a lantern under the roof. Stands on a stone footing,
# the bottom row, laid into the ground's top row.
anchor 3 11
base 0 7

fg / WOOD_PLANKS_SLOPE flipH
fg \ WOOD_PLANKS_SLOPE
fg P WOOD_PLANKS
fg S WOOD_SLOT
fg B WOOD_BEAM
fg H LADDER
fg R WOOD_RAILING
fg F STONE_BRICK

foreground
/PPPPP\
.B...B.
RB...BR
SSSHSSS
.B.H.B.
.B.H.B.
.B.H.B.
.B.H.B.
.B.H.B.
.B.H.B.
.B.H.B.
FFFFFFF
end

object wo/hanging_lantern 3 1
