# Wooden ledge on a cave wall to its right: four planks out from the wall on
# a bracket, a sack and a barrel on them. The anchor is the wall cell it is
# fixed to, which the template leaves alone.
anchor 5 1

fg P WOOD_SLOT
fg L WOOD_PLANKS
fg \ WOOD_BEAM_SLOPE flipH flipV

foreground
......
LPPPP.
....\.
end

object wo/sack 1 0
object wo/barrel 3 0
