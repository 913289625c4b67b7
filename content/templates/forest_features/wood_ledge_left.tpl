# Wooden ledge on a cave wall to its left: three planks out from the wall on
# a bracket, a lantern under the end post. The anchor is the wall cell it is
# fixed to, which the template leaves alone.
anchor 0 0

fg P WOOD_SLOT
fg L WOOD_PLANKS
fg / WOOD_BEAM_SLOPE flipV

foreground
.PPL
./..
end

object wo/hanging_lantern 3 1
