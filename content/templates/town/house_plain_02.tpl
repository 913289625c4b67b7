# Timber house, 11 wide.
anchor 5 10
base 1 9

fg / STONE_ROOF_TILES_SLOPE flipH
fg C STONE_BRICK
fg F WOOD_PLANKS
fg G GLASS
fg R STONE_ROOF_TILES
fg S SOIL
fg W WOOD_PLANKS
fg \ STONE_ROOF_TILES_SLOPE
bg w WOOD_WALL

foreground
...C.......
...C.......
...CRRR\...
../RRRRR\..
./RRRRRRR\.
/RRRRRRRRR\
.W.........
.G.........
.G.........
.W.........
SFFFFFFFFFS
end

background
...........
...........
...........
...........
...........
...........
.wwwwwwwww.
.wwwwwwwww.
.wwwwwwwww.
.wwwwwwwww.
...........
end

object wo/door_wooden 9 9
object wo/table_1 5 9
object wo/chair_right 3 9
object wo/hanging_lantern 5 6
element door 9 1
element spawn 4 1
element spawn 6 1
