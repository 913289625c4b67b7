# Wooden hut: a lean-to with one sloping roof.
anchor 4 8

fg ( WOOD_PLANKS_SLOPE flipH
fg L WOOD_PLANKS
fg P WOOD_PLANKS
bg h WOOD_HUT_WALL

foreground
.......(
.....(PP
...(PPPP
.(PPPPPL
(PPPPPPL
........
........
........
........
end

background
........
........
........
........
........
.hhhhhh.
.hhhhhh.
.hhhhhh.
.hhhhhh.
end
