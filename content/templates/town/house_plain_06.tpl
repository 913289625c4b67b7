# Timber house, 15 wide.
anchor 7 12
base 1 13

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
...........C...
...........C...
..../RRRRR\C...
.../RRRRRRRC...
../RRRRRRRRR\..
./RRRRRRRRRRR\.
/RRRRRRRRRRRRR\
.W...........W.
.............G.
.............G.
.............W.
.............W.
SFFFFFFFFFFFFFS
end

background
...............
...............
...............
...............
...............
...............
...............
.wwwwwwwwwwwww.
.wwwwwwwwwwwww.
.wwwwwwwwwwwww.
.wwwwwwwwwwwww.
.wwwwwwwwwwwww.
...............
end

object wo/door_wooden 1 11
object wo/crates 4 11
object wo/table_1 8 11
object wo/chair_left 10 11
object wo/barrel 12 11
element door 1 1
element spawn 6 1
element spawn 9 1
