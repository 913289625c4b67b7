# Timber forge with its hearth and anvil.
anchor 8 11
base 1 14

fg / STONE_ROOF_TILES_SLOPE flipH
fg C STONE_BRICK
fg F WOOD_PLANKS
fg G GLASS
fg H HEARTH
fg R STONE_ROOF_TILES
fg S SOIL
fg W WOOD_PLANKS
fg \ STONE_ROOF_TILES_SLOPE
bg w WOOD_WALL

foreground
............C...
............C...
.../RRRRRRRRC...
../RRRRRRRRRR\..
./RRRRRRRRRRRR\.
/RRRRRRRRRRRRRR\
.W............W.
..............G.
..............G.
............H.W.
............H.W.
SFFFFFFFFFFFFFFS
end

background
................
................
................
................
................
................
.wwwwwwwwwwwwww.
.wwwwwwwwwwwwww.
.wwwwwwwwwwwwww.
.wwwwwwwwwwwwww.
.wwwwwwwwwwwwww.
................
end

object wo/door_wooden 1 10
object wo/forge_iron 7 10
object wo/anvil 9 10
object wo/barrel 13 10
element door 1 1
element spawn 5 1
element spawn 8 1
