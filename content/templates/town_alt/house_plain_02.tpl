# Stone house, 11 wide.
anchor 5 10
base 1 9

fg / REDSTONE_ROOF_TILES_SLOPE flipH
fg C RED_BRICK
fg F STONE_FLOOR
fg G GLASS
fg R REDSTONE_ROOF_TILES
fg S SOIL
fg W STONE_BRICK
fg \ REDSTONE_ROOF_TILES_SLOPE
bg w STONE_WALL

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
