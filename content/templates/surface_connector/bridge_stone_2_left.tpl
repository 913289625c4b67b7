# Stone bridge support: a brick pier at the rim.
anchor 3 1

fg B STONE_BRICK
fg s SOIL_SLOPE flipV

foreground
.......
..BBBB.
..BBBB.
...BB..
...Bs..
end

element bridge 5 4
element ladder 6 2
