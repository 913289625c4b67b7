# Stone church: a tall hall under a steeple.
anchor 7 16
base 1 13

fg / REDSTONE_ROOF_TILES_SLOPE flipH
fg F STONE_FLOOR
fg G GLASS
fg R REDSTONE_ROOF_TILES
fg S SOIL
fg T STONE_BRICK_BIG
fg W STONE_BRICK
fg \ REDSTONE_ROOF_TILES_SLOPE
bg w STONE_WALL
bg b RED_BRICK_WALL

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
