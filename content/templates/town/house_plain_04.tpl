# Timber house, 13 wide.
anchor 6 10
base 1 11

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
.........C...
.........C...
.../RRRRRC...
../RRRRRRR\..
./RRRRRRRRR\.
/RRRRRRRRRRR\
...........W.
...........G.
...........G.
...........W.
SFFFFFFFFFFFS
end

background
.............
.............
.............
.............
.............
.............
.wwwwwwwwwww.
.wwwwwwwwwww.
.wwwwwwwwwww.
.wwwwwwwwwww.
.............
end

object wo/door_wooden 1 9
object wo/table_2 6 9
object wo/chair_left 8 9
object wo/lamp_stone 3 9
element door 1 1
element spawn 5 1
element spawn 7 1
