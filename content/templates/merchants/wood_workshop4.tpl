# Wooden workshop: a tall workshop.
name wood_workshop4
anchor 11 14
base 0 22

fg # WOOD_PLANKS_DECORATIVE_2
fg = WOOD_PLANKS
fg R STONE_ROOF_TILES
bg h WOOD_WALL

foreground
..........RR..........
........RRRRRR........
......RRRRRRRRRR......
....RRRRRRRRRRRRRR....
..RRRRRRRRRRRRRRRRRR..
RRRRRRRRRRRRRRRRRRRRRR
.####################.
.#..................#.
.#..................#.
.#..................#.
......................
......................
......................
......................
.====================.
end

background
......................
......................
......................
......................
......................
......................
.hhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhh.
......................
end

object wo/torch_wall 4 10
object wo/torch_wall 10 10
object wo/torch_wall 16 10
object wo/workbench 3 13
object wo/books 7 13
object wo/barrel 15 13
element door 11 1
