# Wooden workshop: a long store and workshop.
name wood_workshop5
anchor 12 13
base 0 24

fg # WOOD_PLANKS
fg = WOOD_PLANKS_DECORATIVE
fg R REDSTONE_ROOF_TILES
bg h WOOD_HUT_WALL

foreground
..........RRRR..........
........RRRRRRRR........
......RRRRRRRRRRRR......
....RRRRRRRRRRRRRRRR....
..RRRRRRRRRRRRRRRRRRRR..
RRRRRRRRRRRRRRRRRRRRRRRR
.######################.
.#....................#.
.#....................#.
........................
........................
........................
........................
.======================.
end

background
........................
........................
........................
........................
........................
........................
.hhhhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhhhh.
.hhhhhhhhhhhhhhhhhhhhhh.
........................
end

object wo/torch_wall 4 9
object wo/torch_wall 10 9
object wo/torch_wall 16 9
object wo/crates 3 12
object wo/workbench 7 12
object wo/barrel 19 12
element door 12 1
