# Stone house, 9 wide.
anchor 4 7
base 1 7

fg / REDSTONE_ROOF_TILES_SLOPE flipH
fg F STONE_FLOOR
fg G GLASS
fg R REDSTONE_ROOF_TILES
fg S SOIL
fg W STONE_BRICK
fg \ REDSTONE_ROOF_TILES_SLOPE
bg w STONE_WALL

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
