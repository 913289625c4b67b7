# Stone workshop: a smithy with its forge.
name stone_workshop1
anchor 9 12
base 0 18

fg # STONE_BRICK
fg = STONE_FLOOR
fg R STONE_ROOF_TILES
bg h STONE_WALL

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
object wo/forge_iron 3 11
element door 9 1
