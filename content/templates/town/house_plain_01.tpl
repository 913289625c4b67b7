# Timber house, 9 wide.
anchor 4 7
base 1 7

fg / STONE_ROOF_TILES_SLOPE flipH
fg F WOOD_PLANKS
fg G GLASS
fg R STONE_ROOF_TILES
fg S SOIL
fg W WOOD_PLANKS
fg \ STONE_ROOF_TILES_SLOPE
bg w WOOD_WALL

foreground
../RRR\..
./RRRRR\.
/RRRRRRR\
.......W.
.......G.
.......G.
.......W.
SFFFFFFFS
end

background
.........
.........
.........
.wwwwwww.
.wwwwwww.
.wwwwwww.
.wwwwwww.
.........
end

object wo/door_wooden 1 6
object wo/bed 4 6
element door 1 1
element spawn 4 1
element spawn 5 1
