# Wooden bridge support for the right rim (the pit on the left):
# a plank ledge on a timber brace, earth banked under it.
anchor 3 1

fg L WOOD_PLANKS
fg P WOOD_PLANKS
fg p WOOD_PLANKS_SLOPE flipH flipV
fg t SOIL_SLOPE flipH flipV

foreground
.......
.PP....
.pL....
..t....
.......
end

element bridge 1 4
element ladder 0 2
