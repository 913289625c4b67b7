# Stone bridge support: a brick ledge on a corbel.
anchor 3 1

fg / STONE_BRICK_SLOPE flipV
fg B STONE_BRICK
fg s SOIL_SLOPE flipV

foreground
.......
....BB.
....B/.
....s..
.......
end

element bridge 5 4
element ladder 6 2
