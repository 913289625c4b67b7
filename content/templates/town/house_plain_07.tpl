# Timber house, 8 wide.
anchor 4 7
base 1 6

fg / STONE_ROOF_TILES_SLOPE flipH
fg F WOOD_PLANKS
fg G GLASS
fg R STONE_ROOF_TILES
fg S SOIL
fg W WOOD_PLANKS
fg \ STONE_ROOF_TILES_SLOPE
bg w WOOD_WALL

foreground
../RR\..
./RRRR\.
/RRRRRR\
.W......
.G......
.G......
.W......
SFFFFFFS
end

background
........
........
........
.wwwwww.
.wwwwww.
.wwwwww.
.wwwwww.
........
end

object wo/door_wooden 6 6
object wo/misc_jugs 3 6
element door 6 1
element spawn 3 1
element spawn 4 1
