# Wooden bridge support: a plank ledge on a timber post, a rail on the rim.
anchor 3 1

fg L WOOD_PLANKS
fg P WOOD_PLANKS
fg S SOIL
fg r WOOD_RAILING
fg s SOIL_SLOPE flipV

foreground
...r...
....PP.
....LL.
....sL.
....SL.
end

element bridge 5 4
element ladder 6 2
