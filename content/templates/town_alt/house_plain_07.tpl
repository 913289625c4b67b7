# Stone house, 8 wide.
anchor 4 7
base 1 6

fg / REDSTONE_ROOF_TILES_SLOPE flipH
fg F STONE_FLOOR
fg G GLASS
fg R REDSTONE_ROOF_TILES
fg S SOIL
fg W STONE_BRICK
fg \ REDSTONE_ROOF_TILES_SLOPE
bg w STONE_WALL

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
