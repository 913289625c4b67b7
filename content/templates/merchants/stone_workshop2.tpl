# Stone workshop: a wider smithy, workbench and forge.
name stone_workshop2
anchor 11 14
base 0 22

fg # STONE_BRICK
fg = STONE_FLOOR
fg R STONE_ROOF_TILES
bg h STONE_WALL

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
object wo/forge_iron 7 13
object wo/crates 15 13
element door 11 1
