# Wooden workshop: a shop with a counter.
name wood_workshop3
anchor 10 12
base 0 20

fg # WOOD_PLANKS
fg = WOOD_PLANKS_DECORATIVE
fg R REDSTONE_ROOF_TILES
bg h WOOD_HUT_WALL

foreground
........RRRR........
......RRRRRRRR......
....RRRRRRRRRRRR....
..RRRRRRRRRRRRRRRR..
RRRRRRRRRRRRRRRRRRRR
.##################.
.#................#.
.#................#.
....................
....................
....................
....................
.==================.
end

background
....................
....................
....................
....................
....................
.hhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhh.
....................
end

object wo/torch_wall 4 8
object wo/torch_wall 10 8
object wo/table_1 3 11
object wo/workbench 15 11
element door 10 1
