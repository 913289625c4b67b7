# Wooden bridge support: a plank ledge on a timber brace, earth banked under it.
anchor 3 1

fg L WOOD_PLANKS
fg P WOOD_PLANKS
fg q WOOD_PLANKS_SLOPE flipV
fg s SOIL_SLOPE flipV

foreground
.......
....PP.
....Lq.
....s..
.......
end

element bridge 5 4
element ladder 6 2
