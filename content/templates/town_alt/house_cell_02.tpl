# Stone lock-up with two rooms of bars.
anchor 4 8
base 1 7

fg / REDSTONE_ROOF_TILES_SLOPE flipH
fg F STONE_FLOOR
fg I IRON_RAILING
fg R REDSTONE_ROOF_TILES
fg S SOIL
fg W STONE_BRICK
fg \ REDSTONE_ROOF_TILES_SLOPE
bg w STONE_WALL

foreground
../RRR\..
./RRRRR\.
/RRRRRRR\
.W.....W.
.I.......
.I.......
.I.......
.W.......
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
.wwwwwww.
.........
end

object wo/door_wooden 7 7
object wo/bones 3 7
object wo/sack 5 7
element door 7 1
element spawn 4 1
element spawn 5 1
