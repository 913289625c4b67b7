# Timber house, 12 wide.
anchor 6 9
base 1 10

fg / STONE_ROOF_TILES_SLOPE flipH
fg F WOOD_PLANKS
fg G GLASS
fg R STONE_ROOF_TILES
fg S SOIL
fg W WOOD_PLANKS
fg \ STONE_ROOF_TILES_SLOPE
bg w WOOD_WALL

foreground
.../RRRR\...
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
.wwwwwwwwww.
.wwwwwwwwww.
.wwwwwwwwww.
.wwwwwwwwww.
.wwwwwwwwww.
............
end

object wo/door_wooden 10 8
object wo/bookshelves 3 8
object wo/bed 7 8
object wo/hanging_lantern 5 4
element door 10 1
element spawn 5 1
element spawn 7 1
