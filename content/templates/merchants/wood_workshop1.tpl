# Wooden workshop: a small carpenter's shed.
name wood_workshop1
anchor 8 10
base 0 16

fg # WOOD_PLANKS
fg = WOOD_PLANKS_DECORATIVE
fg R REDSTONE_ROOF_TILES
bg h WOOD_HUT_WALL

foreground
......RRRR......
....RRRRRRRR....
..RRRRRRRRRRRR..
RRRRRRRRRRRRRRRR
.##############.
.#............#.
................
................
................
................
.==============.
end

background
................
................
................
................
.hhhhhhhhhhhhhh.
.hhhhhhhhhhhhhh.
.hhhhhhhhhhhhhh.
.hhhhhhhhhhhhhh.
.hhhhhhhhhhhhhh.
.hhhhhhhhhhhhhh.
................
end

object wo/torch_wall 4 6
object wo/torch_wall 10 6
object wo/workbench 3 9
element door 8 1
