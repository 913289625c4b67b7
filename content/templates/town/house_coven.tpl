# Timber coven house: cauldron, bones and herbs.
anchor 6 11
base 1 10

fg / STONE_ROOF_TILES_SLOPE flipH
fg C STONE_BRICK
fg F WOOD_PLANKS
fg G GLASS
fg R STONE_ROOF_TILES
fg S SOIL
fg W WOOD_PLANKS
fg \ STONE_ROOF_TILES_SLOPE
bg w WOOD_WALL
bg b WOOD_HUT_WALL

foreground
...C........
...C........
...CRRRR\...
../RRRRRR\..
./RRRRRRRR\.
/RRRRRRRRRR\
.W........W.
.G..........
.G..........
.W..........
.W..........
SFFFFFFFFFFS
end

background
............
............
............
............
............
............
.bbbbbbbbbb.
.bbbbbbbbbb.
.wwwwwwwwww.
.wwwwwwwwww.
.wwwwwwwwww.
............
end

object wo/door_wooden 10 10
object wo/cauldron 5 10
object wo/bones 8 10
object wo/lamp_skulls 2 10
object wo/hanging_herbs 7 6
object wo/hanging_garlic 9 6
element door 10 1
element spawn 5 1
element spawn 7 1
