# Stone coven house: cauldron, bones and herbs.
anchor 6 11
base 1 10

fg / REDSTONE_ROOF_TILES_SLOPE flipH
fg C RED_BRICK
fg F STONE_FLOOR
fg G GLASS
fg R REDSTONE_ROOF_TILES
fg S SOIL
fg W STONE_BRICK
fg \ REDSTONE_ROOF_TILES_SLOPE
bg w STONE_WALL
bg b RED_BRICK_WALL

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
