# Timber forge with its hearth and anvil.
anchor 9 12
base 1 16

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
....C.............
....C.............
....CRRRRRRRR\....
.../RRRRRRRRRR\...
../RRRRRRRRRRRR\..
./RRRRRRRRRRRRRR\.
/RRRRRRRRRRRRRRRR\
.W..............W.
.G................
.G................
.W..H.............
.W..H.............
SFFFFFFFFFFFFFFFFS
end

background
..................
..................
..................
..................
..................
..................
..................
.wwwwwwwwwwwwwwww.
.wwwwwwwwwwwwwwww.
.wwwwwwwwwwwwwwww.
.wwwwwwwwwwwwwwww.
.wwwwwwwwwwwwwwww.
..................
end

object wo/door_wooden 16 11
object wo/forge_iron 10 11
object wo/anvil 7 11
object wo/barrel 3 11
element door 16 1
element spawn 9 1
element spawn 12 1
