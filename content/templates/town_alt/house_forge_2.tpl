# Stone forge with its hearth and anvil.
anchor 9 12
base 1 16

fg / REDSTONE_ROOF_TILES_SLOPE flipH
fg C RED_BRICK
fg F STONE_FLOOR
fg G GLASS
fg H HEARTH
fg R REDSTONE_ROOF_TILES
fg S SOIL
fg W STONE_BRICK
fg \ REDSTONE_ROOF_TILES_SLOPE
bg w STONE_WALL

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
