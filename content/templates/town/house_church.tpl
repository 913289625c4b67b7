# Timber church: a tall hall under a steeple.
anchor 7 16
base 1 13

fg / STONE_ROOF_TILES_SLOPE flipH
fg F WOOD_PLANKS
fg G GLASS
fg R STONE_ROOF_TILES
fg S SOIL
fg T STONE_BRICK
fg W WOOD_PLANKS
fg \ STONE_ROOF_TILES_SLOPE
bg w WOOD_WALL
bg b WOOD_HUT_WALL

foreground
....../T\......
......TGT......
......TTT......
......TTT......
..../RTTTR\....
.../RRTTTRR\...
../RRRTTTRRR\..
./RRRRTTTRRRR\.
/RRRRRRRRRRRRR\
.W...........W.
.W...........G.
.W...........G.
.............W.
.............W.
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
...............
...............
.bbbbbbbbbbbbb.
.bbbbbbbbbbbbb.
.wwwwwwwwwwwww.
.wwwwwwwwwwwww.
.wwwwwwwwwwwww.
.wwwwwwwwwwwww.
.wwwwwwwwwwwww.
...............
end

object wo/door_wooden 1 15
object wo/cathedral_table 9 15
object wo/candlestick_royal 6 15
object wo/candlestick_royal 12 15
object wo/hanging_lamp 7 9
element door 1 1
element spawn 6 1
element spawn 9 1
