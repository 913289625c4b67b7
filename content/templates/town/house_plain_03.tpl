# Timber house, 10 wide.
anchor 5 8
base 1 8

fg / STONE_ROOF_TILES_SLOPE flipH
fg F WOOD_PLANKS
fg G GLASS
fg R STONE_ROOF_TILES
fg S SOIL
fg W WOOD_PLANKS
fg \ STONE_ROOF_TILES_SLOPE
bg w WOOD_WALL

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
