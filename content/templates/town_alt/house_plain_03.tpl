# Stone house, 10 wide.
anchor 5 8
base 1 8

fg / REDSTONE_ROOF_TILES_SLOPE flipH
fg F STONE_FLOOR
fg G GLASS
fg R REDSTONE_ROOF_TILES
fg S SOIL
fg W STONE_BRICK
fg \ REDSTONE_ROOF_TILES_SLOPE
bg w STONE_WALL

foreground
../RRRR\..
./RRRRRR\.
/RRRRRRRR\
.W......W.
........G.
........G.
........W.
........W.
SFFFFFFFFS
end

background
..........
..........
..........
.wwwwwwww.
.wwwwwwww.
.wwwwwwww.
.wwwwwwww.
.wwwwwwww.
..........
end

object wo/door_wooden 1 7
object wo/barrel 3 7
object wo/bed 6 7
element door 1 1
element spawn 4 1
element spawn 5 1
