# Wooden workshop: a dark-panelled shed.
name wood_workshop2
anchor 9 12
base 0 18

fg # WOOD_PLANKS_DECORATIVE_2
fg = WOOD_PLANKS
fg R STONE_ROOF_TILES
bg h WOOD_WALL

foreground
........RR........
......RRRRRR......
....RRRRRRRRRR....
..RRRRRRRRRRRRRR..
RRRRRRRRRRRRRRRRRR
.################.
.#..............#.
.#..............#.
..................
..................
..................
..................
.================.
end

background
..................
..................
..................
..................
..................
.hhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhh.
..................
end

object wo/torch_wall 4 8
object wo/torch_wall 10 8
object wo/workbench 3 11
element door 9 1
